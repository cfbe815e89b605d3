// Registered names looked up by the member pointer a field or an operation was registered
// from, through the class's bases, and members that were never registered.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/reflect/TypeRegistry.h"
#include "support/WorldFixture.h"

using namespace Engine;

namespace {

// Registers two behaviour classes with the shared TypeRegistry, then asks NameOf for names through
// a live WidePanel and a member pointer. Each table row wraps one such call, and the parameterized
// test either compares the returned name or, for a null expectation, requires a std::logic_error.
// The closing tests cover a class that was never registered, and MemberKey equality on its own,
// which needs no registration.
class Panel : public Behaviour {
public:
    // Two fields and two operations of one type each: a lookup must tell them apart.
    Link<SceneObject> objFrame;
    Link<SceneObject> objShadow;
    int notRegistered = 0;
    void Open() {}
    void Close() {}
    void Helper() {}
};

class WidePanel : public Panel {
public:
    float width = 0.0f;
    void Stretch() {}
};

class Unlisted : public Behaviour {
public:
    int value = 0;
};

TypeRegistry& Registry() {
    return TypeRegistry::Instance();
}

struct LookupCase {
    const char* name;
    // Each member pointer has its own type, so the NameOf call is wrapped in a lambda to let one
    // table hold fields and operations alike.
    std::function<std::string(const WidePanel&)> lookup;
    const char* expected;  // nullptr: a programming error (std::logic_error)
};
void PrintTo(const LookupCase& c, std::ostream* os) {
    *os << c.name;
}

const LookupCase LookupCases[] = {
    {"AFieldOfTheClass", [](const WidePanel& p) { return Registry().NameOf(p, &WidePanel::width); },
     "width"},
    {"TheSecondFieldOfOneType",
     [](const WidePanel& p) { return Registry().NameOf(p, &Panel::objShadow); }, "shadow"},
    {"AFieldOfARegisteredBase",
     [](const WidePanel& p) { return Registry().NameOf(p, &Panel::objFrame); }, "frame"},
    {"AnOperationOfTheClass",
     [](const WidePanel& p) { return Registry().NameOf(p, &WidePanel::Stretch); }, "Stretch"},
    {"TheSecondOperationOfABase",
     [](const WidePanel& p) { return Registry().NameOf(p, &Panel::Close); }, "Shut"},
    {"AFieldNeverRegistered",
     [](const WidePanel& p) { return Registry().NameOf(p, &Panel::notRegistered); }, nullptr},
    {"AnOperationNeverRegistered",
     [](const WidePanel& p) { return Registry().NameOf(p, &Panel::Helper); }, nullptr},
};

class MemberLookupTest : public TestSupport::WorldFixture,
                         public testing::WithParamInterface<LookupCase> {
protected:
    static void SetUpTestSuite() {
        // Runs once for the parameterized suite and again for the plain TEST_F suite, while the
        // registry outlives both; finding Panel means both classes are already in.
        if (Registry().Find<Panel>()) return;
        // "Shut" for Close, like "frame" for objFrame, differs from the C++ name, so a match must
        // come from the registration.
        Registry()
            .Register<Panel>("Test.Panel")
            .Field("frame", &Panel::objFrame)
            .Field("shadow", &Panel::objShadow)
            .Operation("Open", &Panel::Open)
            .Operation("Shut", &Panel::Close);
        Registry()
            .Register<WidePanel>("Test.WidePanel")
            .Base<Panel>()
            .Field("width", &WidePanel::width)
            .Operation("Stretch", &WidePanel::Stretch);
    }
    // Built anew for each test, after the WorldFixture base that Make needs and after
    // SetUpTestSuite has registered the classes.
    WidePanel& panel = Make("panel").AddComponent<WidePanel>();
};

TEST_P(MemberLookupTest, FindsTheRegisteredName) {
    const LookupCase& c = GetParam();
    if (c.expected) {
        EXPECT_EQ(c.lookup(panel), c.expected);
        return;
    }
    try {
        c.lookup(panel);
        ADD_FAILURE() << "no error for a member that was never registered";
    } catch (const std::logic_error& e) {
        // The message must name the class of the object passed in, WidePanel, even though both
        // unregistered members are declared in Panel.
        EXPECT_NE(std::string(e.what()).find("Test.WidePanel"), std::string::npos) << e.what();
    }
}
INSTANTIATE_TEST_SUITE_P(Members, MemberLookupTest, testing::ValuesIn(LookupCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Shares the fixture for its world only; GetParam must not be called here, since a TEST_F has no
// parameter.
TEST_F(MemberLookupTest, AClassThatIsNotRegisteredHasNoNames) {
    Unlisted& unlisted = Make("other").AddComponent<Unlisted>();
    EXPECT_THROW(Registry().NameOf(unlisted, &Unlisted::value), std::logic_error);
}

TEST(MemberKeyTest, EqualOnlyForTheSameMemberOfTheSamePointerType) {
    EXPECT_EQ(MemberKey::Of(&Panel::objFrame), MemberKey::Of(&Panel::objFrame));
    EXPECT_NE(MemberKey::Of(&Panel::objFrame), MemberKey::Of(&Panel::objShadow));
    EXPECT_EQ(MemberKey::Of(&Panel::Open), MemberKey::Of(&Panel::Open));
    EXPECT_NE(MemberKey::Of(&Panel::Open), MemberKey::Of(&Panel::Close));
    // A default-constructed key matches no real member, yet equals another default one.
    EXPECT_NE(MemberKey::Of(&Panel::objFrame), MemberKey());
    EXPECT_EQ(MemberKey(), MemberKey());
}

}  // namespace
