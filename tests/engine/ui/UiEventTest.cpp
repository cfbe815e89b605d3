/*
 * Checks how listeners added by code and by scene files are ordered, removed and kept apart when
 * one fails, first on bare events and then through a toggle and a button. A Pinger component
 * records the operations called on it and lambdas write to local variables, so calls can be
 * compared after each Invoke. Of the tests that load JSON text, one taps a button whose listeners
 * came from the file, and the other expects each malformed listener to stop the load with an error
 * that names its place.
 */
#include <gtest/gtest.h>

#include "engine/io/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvent.h"
#include "support/UiFixture.h"

using namespace Engine;
using UiTest::Pinger;

namespace {

using Calls = std::vector<std::string>;

class UiEventTest : public UiTest::UiFixture {
protected:
    // The initializer runs after the base fixture is constructed, which Make relies on. Each test
    // gets its own Pinger with an empty record.
    Pinger& pinger = Make("Pinger").AddComponent<Pinger>();
};

TEST_F(UiEventTest, SceneListenersRunFirstThenCodeListenersEachInOrder) {
    UiEvent<> event;
    Calls calls;
    event.AddListener([&] { calls.push_back("code 1"); });
    event.AddSceneListener(pinger, "Ping");
    event.AddListener([&] { calls.push_back("code 2"); });
    event.AddSceneListener(pinger, "Pong");
    event.Invoke();
    EXPECT_EQ(pinger.calls, (Calls{"ping", "pong"}));
    EXPECT_EQ(calls, (Calls{"code 1", "code 2"}));
}

TEST_F(UiEventTest, RemoveAllListenersKeepsTheScenesListeners) {
    UiEvent<> event;
    int code = 0;
    event.AddSceneListener(pinger, "Ping");
    event.AddListener([&] { ++code; });
    // Adds 10 where the other adds 1, so the sum tells which of them ran: 1 after the removal, and
    // 11 if this one were still called.
    const ListenerId second = event.AddListener([&] { code += 10; });
    EXPECT_TRUE(event.RemoveListener(second));
    // The id is used up by the first removal, and a second one reports false instead of failing.
    EXPECT_FALSE(event.RemoveListener(second));
    event.Invoke();
    EXPECT_EQ(code, 1);

    event.RemoveAllListeners();
    event.Invoke();
    EXPECT_EQ(code, 1);
    // One ping from each of the two calls: the scene's listener was there before and after the
    // clearing.
    EXPECT_EQ(pinger.calls, (Calls{"ping", "ping"}));
    EXPECT_EQ(event.ListenerCount(), 1u);
}

TEST_F(UiEventTest, ChangesDuringACallTakeEffectAtOnceForRemovalsAndNextTimeForAdditions) {
    UiEvent<> event;
    Calls calls;
    // Captured by reference, because the id is known only once the second listener has been added,
    // after the lambda that removes it.
    ListenerId last = 0;
    event.AddListener([&] {
        calls.push_back("first");
        event.RemoveListener(last);                          // not called any more
        event.AddListener([&] { calls.push_back("new"); });  // called from the next call on
    });
    last = event.AddListener([&] { calls.push_back("last"); });
    event.Invoke();
    EXPECT_EQ(calls, (Calls{"first"}));
    calls.clear();
    // Clears away the listener above, which would add a further one on each call.
    event.RemoveAllListeners();
    event.AddListener([&] {
        // The lambda still uses its captures after this line, so the event must keep a running
        // listener alive until it returns, even when it removes itself.
        event.RemoveAllListeners();
        calls.push_back("removed itself");
    });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(calls, (Calls{"removed itself"}));
}

TEST_F(UiEventTest, AFailingListenerIsLoggedAndTheOthersRun) {
    TestSupport::LogCapture log;
    UiEvent<> event;
    // The failing listener comes first in its group, here and among the code listeners, so the
    // ones behind it show that the call went on.
    event.AddSceneListener(pinger, "Fail");
    event.AddSceneListener(pinger, "Ping");
    event.AddListener([] { throw std::runtime_error("code broke"); });
    int after = 0;
    event.AddListener([&] { ++after; });
    event.Invoke();
    EXPECT_EQ(pinger.calls, (Calls{"ping"}));
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.Contains("pinger broke"));
    EXPECT_TRUE(log.Contains("code broke"));

    // The pinger reference is dangling from here on, so only the counter and the log may be looked
    // at. The counter reaching 2 shows that the code listeners still run.
    world.DestroyImmediate(pinger.Owner());  // a gone target is skipped with a warning
    event.Invoke();
    EXPECT_EQ(after, 2);
    EXPECT_TRUE(log.Contains("Test.Pinger.Ping on 'Pinger': its target is gone"));
}

TEST_F(UiEventTest, AnUnknownOperationIsRefused) {
    UiEvent<> event;
    try {
        // The name is checked when the listener is added, so a misspelt operation shows up before
        // the event is ever raised.
        event.AddSceneListener(pinger, "Pang");
        FAIL() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Test.Pinger has no operation \"Pang\" (known: Ping, Pong, Fail)");
    }
}

TEST_F(UiEventTest, TogglesRaiseOnEveryChangeAlsoByCodeAndNotWhenSetToTheirState) {
    SceneObject& box = MakeImage("Toggle", nullptr, {360, 640}, {80, 80}).Owner();
    UiImage& check = MakeImage("Check", &box, {0, 0}, {40, 40});
    Toggle& toggle = box.AddComponent<Toggle>();
    toggle.checkMark = &check;
    std::vector<bool> seen;
    toggle.onValueChanged.AddListener([&](bool on) { seen.push_back(on); });

    toggle.SetIsOn(false);  // already off
    EXPECT_TRUE(seen.empty());
    toggle.SetIsOn(true);
    toggle.SetIsOn(true);
    EXPECT_EQ(check.Tint().a, 1.0f);  // the check mark shows
    // Switches the state and the check mark but adds nothing to the record. The tap below
    // therefore turns the toggle on again, and the record holds true twice with no false between.
    toggle.SetIsOnWithoutNotify(false);
    EXPECT_EQ(check.Tint().a, 0.0f);
    Tap({360, 640});  // a tap flips it
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
    EXPECT_TRUE(toggle.IsOn());

    // Only taps are blocked by this; the state stays open to code.
    toggle.SetClickable(false);
    Tap({360, 640});
    EXPECT_TRUE(toggle.IsOn());
    toggle.Flip();  // code still changes it
    EXPECT_EQ(seen, (std::vector<bool>{true, true, false}));
}

// --- from scene files -----------------------------------------------------------------------

const char* const ButtonScene = R"({"objects": [
  {"name": "Pinger", "components": [{"type": "Test.Pinger"}]},
  {"name": "Canvas", "components": [{"type": "Engine.Canvas"}], "children": [
    {"name": "Button", "components": [
      {"type": "Engine.UiRect", "sizeDelta": [200, 100]},
      {"type": "Engine.UiImage", "color": "#30A030"},
      {"type": "Engine.Button", "onClick": [
        {"target": {"ref": "Pinger"}, "component": "Test.Pinger", "operation": "Ping"},
        {"target": {"ref": "Pinger"}, "component": "Test.Pinger", "operation": "Pong"}]}]}]}]})";

TEST_F(UiEventTest, ListenersFromTheSceneFileAreCalledOnClickAndStay) {
    world.ActivateScene(SceneLoader::StageText(world, ButtonScene, "button.json"));
    // The fixture's own pinger is a different object. The listeners refer to the one from the
    // file, so that one is looked up here.
    auto* scenePinger = world.FindObject("Pinger")->GetComponent<Pinger>();
    Button* button = world.FindObjectOfType<Button>();
    ASSERT_TRUE(button);
    int code = 0;
    button->onClick.AddListener([&] { ++code; });
    Tap({360, 640});
    EXPECT_EQ(scenePinger->calls, (Calls{"ping", "pong"}));
    EXPECT_EQ(code, 1);

    // Takes away the counting lambda only. The second tap doubles the record of the scene's
    // listeners while the counter stays at 1.
    button->onClick.RemoveAllListeners();
    Tap({360, 640});
    EXPECT_EQ(scenePinger->calls, (Calls{"ping", "pong", "ping", "pong"}));
    EXPECT_EQ(code, 1);
}

struct BrokenListener {
    const char* listener;
    const char* message;
};

TEST_F(UiEventTest, ABrokenListenerInASceneFileIsALoadErrorNamingIt) {
    // Each entry breaks one thing: the component type, its presence on the target, the operation,
    // the reference, a required key or an extra key.
    const BrokenListener cases[] = {
        {R"({"target": {"ref": "Pinger"}, "component": "Test.Nope", "operation": "Ping"})",
         "listener 0: unknown component type Test.Nope"},
        {R"({"target": {"ref": "Pinger"}, "component": "Engine.Canvas", "operation": "Ping"})",
         "listener 0: object 'Pinger' has no component Engine.Canvas"},
        {R"({"target": {"ref": "Pinger"}, "component": "Test.Pinger", "operation": "Pang"})",
         "listener 0: Test.Pinger has no operation \"Pang\""},
        {R"({"target": {"ref": "Nobody"}, "component": "Test.Pinger", "operation": "Ping"})",
         "reference \"Nobody\" names no object"},
        {R"({"target": {"ref": "Pinger"}, "operation": "Ping"})",
         "listener 0: needs \"component\""},
        {R"({"target": {"ref": "Pinger"}, "component": "Test.Pinger", "operation": "Ping", "when": 1})",
         "listener 0: unknown key \"when\""},
    };
    for (const BrokenListener& c : cases) {
        SCOPED_TRACE(c.listener);
        const std::string scene = std::string(R"({"objects": [
          {"name": "Pinger", "components": [{"type": "Test.Pinger"}]},
          {"name": "Button", "components": [{"type": "Engine.UiRect"}, {"type": "Engine.Button",
            "onClick": [)") + c.listener +
                                  "]}]}]}";
        try {
            SceneLoader::StageText(world, scene, "broken.json");
            ADD_FAILURE() << "loaded";
        } catch (const SceneLoadError& e) {
            const std::string what = e.what();
            // The place is the same for every case and is checked apart from the cause, so the
            // table lists only the causes.
            EXPECT_NE(
                what.find(
                    "broken.json: object 'Button', component Engine.Button, field \"onClick\""),
                std::string::npos)
                << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

}  // namespace
