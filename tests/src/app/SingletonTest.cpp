/*
 * Checks two kinds of singleton component against each other's rules. SingletonBehaviour removes
 * the whole object of a later copy without a log line and calls its create and destroy overrides
 * for the real instance only. SingletonComponent removes just the duplicate component, logs the
 * survivor, and logs an error when read while none exists. Duplicates are checked after a frame
 * has run, and links show whether their objects are still there.
 */
#include <gtest/gtest.h>

#include "src/app/SingletonBehaviour.h"
#include "src/app/SingletonComponent.h"
#include "support/WorldFixture.h"

using namespace Engine;

namespace {

int g_created = 0;
int g_destroyed = 0;

class Manager : public Fwk::Core::SingletonBehaviour<Manager> {
protected:
    void OnCreateSingleton() override { ++g_created; }
    void OnDestroySingleton() override { ++g_destroyed; }
};

// Its type argument is another class: every object carrying it goes.
class Stranger : public Fwk::Core::SingletonBehaviour<Manager> {};

class Sound : public Core::Utils::SingletonComponent<Sound> {};

class SingletonTest : public TestSupport::WorldFixture {
protected:
    // The counters are globals shared by the tests, so each test starts them from zero.
    void SetUp() override { g_created = g_destroyed = 0; }
};

TEST_F(SingletonTest, TheFirstCopyIsTheInstanceAndALaterOneLosesItsObjectSilently) {
    TestSupport::LogCapture log;
    SceneObject& a = Make("a");
    Manager& first = a.AddComponent<Manager>();
    SceneObject& b = Make("b");
    b.AddComponent<Manager>();
    Link<SceneObject> bLink = &b;
    Frame();
    EXPECT_EQ(Manager::Instance(), &first);
    EXPECT_EQ(g_created, 1);
    EXPECT_EQ(bLink, nullptr) << "the copy's whole object is gone";
    EXPECT_EQ(g_destroyed, 0) << "destroying a copy calls neither override";
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SingletonTest, AClassWithAnotherTypeArgumentLosesItsObject) {
    SceneObject& s = Make("stranger");
    s.AddComponent<Stranger>();
    Link<SceneObject> link = &s;
    Frame();
    EXPECT_EQ(link, nullptr);
    // No Manager was made before, so the object goes because of the type mismatch and not as a
    // duplicate.
    EXPECT_FALSE(Manager::ExistsInstance());
    EXPECT_EQ(g_created, 0);
}

TEST_F(SingletonTest, DestroyingTheInstanceClearsItOnceAndANewOneRegisters) {
    Manager& m = Make("a").AddComponent<Manager>();
    // Takes effect at once, so the checks below need no frame in between.
    world.DestroyImmediate(m.Owner());
    EXPECT_EQ(g_destroyed, 1);
    EXPECT_FALSE(Manager::ExistsInstance());
    EXPECT_EQ(Manager::Instance(), nullptr);
    Manager& again = Make("b").AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), &again);
    world.DestroyImmediate(again.Owner());
}

TEST_F(SingletonTest, ASearchedSingletonLogsWhileNoneExists) {
    TestSupport::LogCapture log;
    EXPECT_EQ(Sound::Instance(), nullptr);
    EXPECT_EQ(Sound::Instance(), nullptr);
    ASSERT_EQ(log.lines.size(), 2u) << "the search and the error repeat on every read";
    EXPECT_NE(log.lines[0].message.find("Sound"), std::string::npos);
    EXPECT_NE(log.lines[0].message.find("シーンオブジェクト"), std::string::npos);
}

TEST_F(SingletonTest, ASearchedDuplicateLosesOnlyItsComponentAndNamesTheSurvivor) {
    TestSupport::LogCapture log;
    Sound& first = Make("AudioA").AddComponent<Sound>();
    SceneObject& other = Make("AudioB");
    Link<SceneObject> otherLink = &other;
    other.AddComponent<Sound>();
    Frame();
    EXPECT_EQ(Sound::Instance(), &first);
    EXPECT_NE(otherLink, nullptr) << "the object stays";
    EXPECT_EQ(other.GetComponent<Sound>(), nullptr) << "its component goes";
    ASSERT_EQ(log.lines.size(), 1u);
    const std::string& line = log.lines[0].message;
    // A reverse search starting at position 0 can only match there, so this tests for a prefix.
    EXPECT_EQ(line.rfind(TypeNameOf(typeid(Sound)), 0), 0u)
        << "the line opens with the type's full name: " << line;
    EXPECT_NE(line.find(" AudioAです。"), std::string::npos) << line;
    world.DestroyImmediate(first.Owner());
    // Reading with no instance logs again, so this stays after the checks on the captured lines;
    // `line` refers into that list, which may move as it grows.
    EXPECT_EQ(Sound::Instance(), nullptr) << "a destroyed instance reads as none";
}

}  // namespace
