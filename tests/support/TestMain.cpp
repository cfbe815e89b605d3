// The main of every test program. It gives the process a temporary root of its own and makes
// it the system's temporary folder (TMPDIR) for the tests and for every program they start,
// so nothing a test writes lands beside other people's files. After each test the root must
// be empty again: a test that leaves anything behind is named, its leftovers are removed,
// and the program fails. The root itself goes when the program ends.
//
// Nothing of the caller's sound setup reaches a test: OpenAL Soft is given no driver at all
// (the loopback device needs no backend), in this process and in every game it starts, so no
// sound server's client library is loaded, makes runtime folders or reads the caller's home.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ProcessState.h"
#include "support/TempFolder.h"

namespace {

class TemporaryRoot : public testing::EmptyTestEventListener {
public:
    explicit TemporaryRoot(std::filesystem::path root) : _root(std::move(root)) {}

    const std::vector<std::string>& Offenders() const { return _offenders; }

private:
    void OnTestStart(const testing::TestInfo&) override { TestSupport::ResetProcessState(); }
    void OnTestEnd(const testing::TestInfo& test) override {
        TestSupport::ResetProcessState();
        std::vector<std::string> left = TestSupport::Entries(_root);
        if (left.empty()) return;
        std::string line = std::string(test.test_suite_name()) + "." + test.name() + " left";
        for (const auto& name : left) {
            line += " " + name;
            TestSupport::TempFolder::RemoveAll(_root / name);
        }
        _offenders.push_back(line + " in the temporary folder");
    }

    std::filesystem::path _root;
    std::vector<std::string> _offenders;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    std::filesystem::path root;
    {
        TestSupport::TempFolder made("tr-tests");
        root = made.path;
        made.path.clear();  // kept until the end of the program
    }
    ::setenv("TMPDIR", root.c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "none", 1);  // no such driver: no device opens
    ::unsetenv("ALSOFT_CONF");

    auto* check = new TemporaryRoot(root);
    testing::UnitTest::GetInstance()->listeners().Append(check);  // gtest owns it
    int status = RUN_ALL_TESTS();
    for (const auto& offender : check->Offenders()) {
        std::fprintf(stderr, "%s\n", offender.c_str());
        status = 1;
    }
    TestSupport::TempFolder::RemoveAll(root);
    return status;
}
