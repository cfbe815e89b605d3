/*
 * Loads scenes from JSON text and checks that collider fields arrive in the components, that the
 * loaded objects take part in a physics step, and that a bad value is reported usefully. The suite
 * setup must register the component types first, since the loader finds them by the names written
 * in the scene. Load then stages the text and activates the result in the fixture's world.
 */
#include <gtest/gtest.h>

#include "TriggerLog.h"
#include "engine/EngineTypes.h"
#include "engine/io/SceneLoader.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/reflect/TypeRegistry.h"
#include "support/WorldFixture.h"

using namespace Engine;

namespace {

class ColliderSceneFileTest : public TestSupport::WorldFixture {
protected:
    // The registry is one instance shared with other suites in the same program, so types are
    // added only if absent. Engine.BoxCollider stands in for the whole set that
    // RegisterPhysicsTypes adds.
    static void SetUpTestSuite() {
        TypeRegistry& r = TypeRegistry::Instance();
        if (!r.Find("Engine.BoxCollider")) RegisterPhysicsTypes(r);
        if (!r.Find("Test.TriggerLog")) r.Register<TestSupport::TriggerLog>("Test.TriggerLog");
    }
    // The last argument is the name that load errors quote, which the bad-direction test looks
    // for.
    Scene& Load(const std::string& json) {
        return world.ActivateScene(SceneLoader::StageText(world, json, "colliders.json"));
    }
};

TEST_F(ColliderSceneFileTest, CollidersAndBodiesComeFromSceneFiles) {
    Scene& scene = Load(R"({"objects": [
        {"name": "Runner", "position": [0, 0, 0], "components": [
            {"type": "Engine.CapsuleCollider", "radius": 0.25, "height": 3, "direction": "Z"},
            {"type": "Engine.PhysicsBody"},
            {"type": "Test.TriggerLog"}]},
        {"name": "Gate", "position": [0, 0, 1.6], "components": [
            {"type": "Engine.BoxCollider", "isTrigger": true, "center": [0, 0, 0.5],
             "size": [1, 1, 0.5]}]}]})");
    auto& capsule = *scene.Find("Runner")->GetComponent<CapsuleCollider>();
    EXPECT_FLOAT_EQ(capsule.radius, 0.25f);
    EXPECT_FLOAT_EQ(capsule.height, 3.0f);
    EXPECT_EQ(capsule.direction, CapsuleDirection::Z);
    auto& box = *scene.Find("Gate")->GetComponent<BoxCollider>();
    EXPECT_TRUE(box.isTrigger);
    EXPECT_EQ(box.center, glm::vec3(0, 0, 0.5f));

    // The capsule reaches z = 1.5 and the box starts at 1.6 + 0.5 - 0.25 = 1.85: apart until
    // the runner moves 0.5 forward.
    PhysicsSystem physics;
    // A first step while the two are apart, so that the later overlap is a change and is logged as
    // an enter.
    physics.Step();
    auto& log = *scene.Find("Runner")->GetComponent<TestSupport::TriggerLog>();
    EXPECT_TRUE(log.events.empty());
    // Moves the capsule's end from 1.5 to 2.0, past the box's near face at 1.85.
    scene.Find("Runner")->GetTransform().SetPosition({0, 0, 0.5f});
    physics.Step();
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"enter Gate"}));
}

TEST_F(ColliderSceneFileTest, ABadDirectionNamesTheFieldAndTheChoices) {
    try {
        Load(R"({"objects": [{"name": "Runner", "components": [
            {"type": "Engine.CapsuleCollider", "direction": "W"}]}]})");
        // Records the failure and returns from the test; it does not throw, so the handler below
        // is not involved.
        FAIL() << "the scene loaded";
    } catch (const SceneLoadError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("colliders.json"), std::string::npos) << what;
        EXPECT_NE(what.find("direction"), std::string::npos) << what;
        EXPECT_NE(what.find("X, Y, Z"), std::string::npos) << what;
    }
}

}  // namespace
