// A saver process killed at random moments must always leave a readable store holding the
// value it last confirmed or the one it was saving.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <random>
#include <vector>

#include "engine/io/PreferenceStore.h"
#include "support/TempFolder.h"
#include "support/WorldFixture.h"

namespace {

namespace fs = std::filesystem;
using Engine::PreferenceStore;

constexpr int Rounds = 300;
constexpr int Untouched = 7;

// The child: continues from the stored value and saves ever larger ones, announcing each
// value on the pipe before saving it. Never returns.
[[noreturn]] void RunSaver(const fs::path& file, int announce) {
    try {
        PreferenceStore store(file);
        if (!store.KeptAside().empty()) ::_exit(4);
        int value = store.GetInt("Money", -1);
        for (;;) {
            ++value;
            store.SetInt("Money", value);
            if (::write(announce, &value, sizeof value) != sizeof value) ::_exit(5);
            store.Save();
        }
    } catch (...) {
        ::_exit(6);
    }
}

// Reads announced values until the deadline (or, without one, until the pipe closes).
void ReadAnnounced(int fd, std::vector<int>& values,
                   std::optional<std::chrono::steady_clock::time_point> deadline) {
    for (;;) {
        int timeout = -1;
        if (deadline) {
            auto left = std::chrono::duration_cast<std::chrono::microseconds>(
                *deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return;
            timeout = static_cast<int>((left.count() + 999) / 1000);
        }
        pollfd p{fd, POLLIN, 0};
        int ready = ::poll(&p, 1, timeout);
        if (ready == 0) return;
        if (ready < 0) {
            if (errno == EINTR) continue;
            return;
        }
        int value = 0;
        ssize_t got = ::read(fd, &value, sizeof value);
        if (got <= 0) return;  // closed: the child is gone
        ASSERT_EQ(got, static_cast<ssize_t>(sizeof value)) << "pipe writes of an int are atomic";
        values.push_back(value);
    }
}

TEST(PreferenceStoreKill, EveryKillLeavesTheLastConfirmedOrTheSavingValue) {
    TestSupport::TempFolder folder;
    const fs::path file = folder.path / "prefs.json";
    {
        PreferenceStore store(file);
        store.SetInt("Money", 0);
        store.SetInt("Untouched", Untouched);
        store.Save();
    }
    TestSupport::LogCapture log;  // a kept-aside warning in the child must not reach the console

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    // Long enough for a few saves; short enough to land anywhere inside one.
    std::uniform_int_distribution<int> delayMicros(200, 6000);

    int stored = 0;
    int killedWhileSaving = 0;   // announced values in the round
    int killedBeforeRename = 0;  // the value being saved did not land
    int killedAfterRename = 0;   // it did, though Save had not returned (or had, unannounced)
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            RunSaver(file, fds[1]);
        }
        ::close(fds[1]);

        std::vector<int> announced;
        ReadAnnounced(
            fds[0], announced,
            std::chrono::steady_clock::now() + std::chrono::microseconds(delayMicros(random)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ReadAnnounced(fds[0], announced, std::nullopt);
        ::close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saver stopped by itself, exit code "
            << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        PreferenceStore store(file);
        ASSERT_TRUE(store.KeptAside().empty()) << "the file was unreadable after a kill";
        ASSERT_EQ(store.GetInt("Untouched"), Untouched);
        const int value = store.GetInt("Money", -1);
        if (announced.empty()) {
            ASSERT_EQ(value, stored);
        } else {
            ++killedWhileSaving;
            ASSERT_EQ(announced.front(), stored + 1) << "the saver did not continue from the file";
            ASSERT_EQ(announced.back(), stored + static_cast<int>(announced.size()));
            const int last = announced.back();
            ASSERT_TRUE(value == last || value == last - 1)
                << "stored " << value << ", last announced " << last;
            (value == last ? killedAfterRename : killedBeforeRename)++;
        }
        ASSERT_EQ(TestSupport::Entries(folder.path),
                  (std::vector<std::string>{"prefs.json", "prefs.json.lock"}))
            << "opening must clear the killed save's temporary file";
        stored = value;
    }

    // Guard against a run that never killed a save in progress or never completed one. The
    // bounds are loose: on a loaded machine fewer saves finish inside a round.
    EXPECT_GE(killedWhileSaving, Rounds / 2);
    EXPECT_GT(killedBeforeRename, 0);
    EXPECT_GT(killedAfterRename, 0);
    EXPECT_GE(stored, Rounds / 10) << "values did not progress";
    RecordProperty("killedBeforeRename", killedBeforeRename);
    RecordProperty("killedAfterRename", killedAfterRename);
    RecordProperty("finalValue", stored);
}

}  // namespace
