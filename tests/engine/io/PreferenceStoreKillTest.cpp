// A saver process killed at random moments must always leave a readable store holding the
// value it last confirmed or the one it was saving.
//
// The rounds are steered by what the saver reports, not by the clock: each round kills either
// inside a save (at a random point of a save as long as saves take on this machine now) or
// right after one was confirmed, so every kind of moment is met on a fast machine and on two
// loaded cores alike.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <optional>
#include <random>
#include <vector>

#include "engine/io/PreferenceStore.h"
#include "support/TempFolder.h"
#include "support/WorldFixture.h"

namespace {

namespace fs = std::filesystem;
using Engine::PreferenceStore;
using Clock = std::chrono::steady_clock;

constexpr int Rounds = 300;
constexpr int Untouched = 7;

// The child: continues from the stored value and saves ever larger ones. It announces each
// value on `announce` before saving it and its negation once the save returned, then waits
// for a byte on `go` before the next. Never returns.
[[noreturn]] void RunSaver(const fs::path& file, int announce, int go) {
    try {
        PreferenceStore store(file);
        if (!store.KeptAside().empty()) ::_exit(4);
        int value = store.GetInt("Money", -1);
        for (;;) {
            ++value;
            store.SetInt("Money", value);
            if (::write(announce, &value, sizeof value) != sizeof value) ::_exit(5);
            store.Save();
            const int saved = -value;
            if (::write(announce, &saved, sizeof saved) != sizeof saved) ::_exit(5);
            char byte = 0;
            if (::read(go, &byte, 1) != 1) ::_exit(7);
        }
    } catch (...) {
        ::_exit(6);
    }
}

constexpr Clock::time_point Never = Clock::time_point::max();

// Reads one announcement; none when the pipe closed (the child is gone) or when the deadline
// passed first.
std::optional<int> ReadOne(int fd, Clock::time_point deadline = Never) {
    for (;;) {
        int timeout = -1;
        if (deadline != Never) {
            const auto left =
                std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
            if (left.count() <= 0) return std::nullopt;
            timeout = static_cast<int>((left.count() + 999) / 1000);
        }
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, timeout);
        if (ready == 0) return std::nullopt;
        if (ready < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        int value = 0;
        const ssize_t got = ::read(fd, &value, sizeof value);
        if (got <= 0) return std::nullopt;
        EXPECT_EQ(got, static_cast<ssize_t>(sizeof value)) << "pipe writes of an int are atomic";
        return value;
    }
}

// The median of the saves timed so far.
Clock::duration TypicalSave(std::vector<Clock::duration> saves) {
    if (saves.empty()) return std::chrono::milliseconds(1);
    std::nth_element(saves.begin(), saves.begin() + saves.size() / 2, saves.end());
    return saves[saves.size() / 2];
}

// Where a round's kill lands.
enum class Moment {
    InFirstSave,     // at a random point of the first save
    AfterFirstSave,  // once the first save was confirmed, before the next begins
    InSecondSave,    // the first confirmed, at a random point of the second
};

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
    std::uniform_real_distribution<double> partOfASave(0.0, 1.0);
    std::vector<Clock::duration> saves;

    int stored = 0;
    int killedBeforeRename = 0;  // the value being saved did not land
    int killedAfterRename = 0;   // it did, though Save had not returned (or had, unannounced)
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const Moment moment = static_cast<Moment>(round % 3);
        int announce[2];
        int go[2];
        ASSERT_EQ(::pipe2(announce, O_CLOEXEC), 0);
        ASSERT_EQ(::pipe2(go, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(announce[0]);
            ::close(go[1]);
            RunSaver(file, announce[1], go[0]);
        }
        ::close(announce[1]);
        ::close(go[0]);

        std::vector<int> announced;
        std::vector<int> confirmed;
        // Follows one save from its announcement; with `killInside`, kills at a random point
        // of it instead of waiting for its confirmation. False once the child is gone.
        const auto followSave = [&](bool killInside) {
            const std::optional<int> value = ReadOne(announce[0]);
            if (!value) return false;
            announced.push_back(*value);
            const Clock::time_point began = Clock::now();
            const Clock::time_point killAt =
                killInside ? began + std::chrono::duration_cast<Clock::duration>(
                                         TypicalSave(saves) * partOfASave(random))
                           : Never;
            if (const std::optional<int> done = ReadOne(announce[0], killAt)) {
                EXPECT_EQ(*done, -*value) << "a save was confirmed out of turn";
                confirmed.push_back(*value);
                saves.push_back(Clock::now() - began);
            }
            return true;
        };
        bool alive = followSave(moment == Moment::InFirstSave);
        if (alive && moment == Moment::InSecondSave) {
            ASSERT_EQ(::write(go[1], "g", 1), 1);
            alive = followSave(true);
        }
        ASSERT_TRUE(alive) << "the saver stopped by itself";
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        for (std::optional<int> late; (late = ReadOne(announce[0]));)
            if (*late < 0) confirmed.push_back(-*late);
        ::close(announce[0]);
        ::close(go[1]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saver stopped by itself, exit code "
            << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);

        PreferenceStore store(file);
        ASSERT_TRUE(store.KeptAside().empty()) << "the file was unreadable after a kill";
        ASSERT_EQ(store.GetInt("Untouched"), Untouched);
        const int value = store.GetInt("Money", -1);
        ASSERT_FALSE(announced.empty());
        ASSERT_EQ(announced.front(), stored + 1) << "the saver did not continue from the file";
        const int last = announced.back();
        ASSERT_TRUE(value == last || value == last - 1)
            << "stored " << value << ", last announced " << last;
        if (!confirmed.empty()) {
            ASSERT_GE(value, confirmed.back()) << "a confirmed save was lost";
        }
        (value == last ? killedAfterRename : killedBeforeRename)++;
        ASSERT_EQ(TestSupport::Entries(folder.path),
                  (std::vector<std::string>{"prefs.json", "prefs.json.lock"}))
            << "opening must clear the killed save's temporary file";
        stored = value;
    }

    // Every round after the first saves confirms at least one save, and a third of them kill
    // between saves; the kills inside saves must have met the moment before the rename.
    EXPECT_GT(killedBeforeRename, 0);
    EXPECT_GE(killedAfterRename, Rounds / 3);
    EXPECT_GE(stored, Rounds * 2 / 3) << "values did not progress";
    RecordProperty("killedBeforeRename", killedBeforeRename);
    RecordProperty("killedAfterRename", killedAfterRename);
    RecordProperty("finalValue", stored);
}

}  // namespace
