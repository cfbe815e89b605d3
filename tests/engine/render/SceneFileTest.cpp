// Render components from scene files: every field reads, materials merge key by key, and
// wrong values say where they are. The shipped showcase scene loads.
#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "engine/core/Scene.h"
#include "engine/io/Content.h"
#include "engine/io/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "support/WorldFixture.h"

namespace {

using namespace Engine;

// Loads render components from JSON text and compares each field with what was written, then feeds
// in wrong values and reads the error text. Both paths go through one staging helper, which wraps
// object snippets in a whole scene document, and need the engine's types registered first. The
// last test loads the showcase scene from the content folder instead.
class RenderSceneFile : public TestSupport::WorldFixture {
protected:
    // Runs before each test, so that names such as Engine.Camera in the JSON are known when a
    // scene is staged.
    void SetUp() override { RegisterEngineTypes(); }
    // The caller owns the returned scene and should hold it while using objects found in it.
    std::unique_ptr<Scene> Stage(const std::string& objects) {
        return SceneLoader::StageText(world, R"({"objects": [)" + objects + "]}", "test.json");
    }
    // Only SceneLoadError becomes text; any other exception escapes and fails the test. A load
    // that succeeds gives "no error", which contains none of the expected words, so the caller's
    // checks fail.
    std::string LoadError(const std::string& objects) {
        try {
            Stage(objects);
        } catch (const SceneLoadError& e) {
            return e.what();
        }
        return "no error";
    }
};

TEST_F(RenderSceneFile, ReadsEveryField) {
    auto scene = Stage(R"(
        {"name": "Cam", "components": [{"type": "Engine.Camera", "fieldOfView": 45, "nearClipPlane": 0.5,
            "farClipPlane": 80, "backgroundColor": "#102030", "clearFlags": "DepthOnly", "depth": 2,
            "cullingMask": 33}]},
        {"name": "Sun", "components": [{"type": "Engine.Light", "color": [1, 0.5, 0], "intensity": 1.5,
            "ambientColor": "#404040"}]},
        {"name": "Ball", "components": [{"type": "Engine.MeshRenderer", "primitive": "Capsule",
            "material": {"color": [0, 1, 0, 0.5], "shading": "Flat", "lit": false}}]},
        {"name": "Plain", "components": [{"type": "Engine.MeshRenderer", "material": {"color": "#FF0000"}}]})");

    const Camera& cam = *scene->Find("Cam")->GetComponent<Camera>();
    EXPECT_EQ(cam.fieldOfView, 45.0f);
    EXPECT_EQ(cam.nearClipPlane, 0.5f);
    EXPECT_EQ(cam.farClipPlane, 80.0f);
    // The last pair of hex digits is blue: 0x30 is 48, and 48 / 255 is about 0.188.
    EXPECT_NEAR(cam.backgroundColor.b, 0x30 / 255.0f, 1e-6f);
    EXPECT_EQ(cam.clearFlags, ClearFlags::DepthOnly);
    EXPECT_EQ(cam.depth, 2.0f);
    // 33 is 32 + 1, so layers 0 and 5 are drawn.
    EXPECT_EQ(cam.cullingMask, 33u);

    const Light& sun = *scene->Find("Sun")->GetComponent<Light>();
    // Colours may be number lists as well as hex strings; with three numbers the alpha equals that
    // of Color's three-argument form.
    EXPECT_EQ(sun.color, Color(1, 0.5f, 0));
    EXPECT_EQ(sun.intensity, 1.5f);
    EXPECT_NEAR(sun.ambientColor.r, 0x40 / 255.0f, 1e-6f);

    const MeshRenderer& ball = *scene->Find("Ball")->GetComponent<MeshRenderer>();
    EXPECT_EQ(ball.primitive, PrimitiveType::Capsule);
    EXPECT_EQ(ball.material, (Material{Color(0, 1, 0, 0.5f), Shading::Flat, false}));
    // Naming a primitive selects the shared mesh itself, so the addresses are equal.
    EXPECT_EQ(&ball.GetMesh(), Primitives::Get(PrimitiveType::Capsule).get());

    // Keys left out keep their defaults.
    const MeshRenderer& plain = *scene->Find("Plain")->GetComponent<MeshRenderer>();
    EXPECT_EQ(plain.primitive, PrimitiveType::Box);
    // The file gave only a colour, so shading and lit keep their defaults instead of being reset
    // by the partial material.
    EXPECT_EQ(plain.material, (Material{Color(1, 0, 0), Shading::Smooth, true}));
}

struct BadValue {
    const char* component;
    // Text the error has to contain besides the object's name.
    const char* mustMention;
    friend void PrintTo(const BadValue& b, std::ostream* os) { *os << b.component; }
};

class RenderSceneFileErrors : public RenderSceneFile,
                              public testing::WithParamInterface<BadValue> {};

TEST_P(RenderSceneFileErrors, NameTheObjectAndTheProblem) {
    // Each case supplies one component; the brackets around it are closed here to complete the
    // object.
    const std::string error = LoadError(std::string(R"({"name": "Thing", "components": [)") +
                                        GetParam().component + "]}");
    EXPECT_NE(error.find("Thing"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().mustMention), std::string::npos) << error;
}

// A wrong choice must be answered with a valid one, such as Sphere for Cone. An unknown key must
// be named, so "colour" is an error and not ignored, and a value of the wrong kind must name its
// field.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderSceneFileErrors,
    testing::Values(
        BadValue{R"({"type": "Engine.MeshRenderer", "primitive": "Cone"})", "Sphere"},
        BadValue{R"({"type": "Engine.MeshRenderer", "material": {"colour": "#FF0000"}})", "colour"},
        BadValue{R"({"type": "Engine.MeshRenderer", "material": {"shading": "Glossy"}})", "Flat"},
        BadValue{R"({"type": "Engine.MeshRenderer", "material": "red"})", "material"},
        BadValue{R"({"type": "Engine.Camera", "clearFlags": "Skybox"})", "SolidColor"}));

TEST_F(RenderSceneFile, TheShowcaseSceneLoadsWithACameraALightAndPrimitives) {
    // The root is set first because PathOf resolves the scene's path against it.
    Content::SetRoot(TR_CONTENT_DIR);
    Scene& scene = SceneLoader::Load(world, Content::PathOf("scenes/showcase.json"));
    EXPECT_NE(Camera::Main(), nullptr);
    EXPECT_NE(Light::Main(), nullptr);
    // These are lower bounds, so the scene can gain objects without breaking the test.
    EXPECT_GE(MeshRenderer::All().size(), 6u);
    EXPECT_GT(scene.ObjectCount(), 6u);
}

}  // namespace
