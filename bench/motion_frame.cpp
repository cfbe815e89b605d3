// The motion systems per frame: 10,000 concurrent tweens, and 1,000 animators each playing a
// looped clip on 10 bones (position and rotation curves, 5 keys each).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/World.h"
#include "engine/loop/FrameLoop.h"
#include "engine/motion/Animator.h"
#include "engine/motion/AnimatorSystem.h"
#include "engine/motion/TweenSystem.h"

using namespace Engine;

namespace {

// Each iteration is a whole frame of a world that holds only the measured system and its
// objects: the rest of such a frame costs well under a microsecond.
constexpr float Step = 1.0f / 30.0f;

void BM_Tweens(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    // Declared before the loop, so it is destroyed after it and the loop needs no RemoveSystem.
    TweenSystem tweens(world);
    FrameLoop loop(world);
    loop.AddSystem(tweens);
    for (int i = 0; i < count; ++i) {
        SceneObject& o = world.CreateObject("Piece");
        // At 1/30 per frame, a duration of 1e9 takes 30 billion frames, so the number of live
        // tweens stays constant and the empty callback does not run.
        Tween::MoveTo(o, {static_cast<float>(i), 1.0f, 2.0f}, 1e9f, [] {});  // never ends
    }
    for (auto _ : state) loop.RunFrame(Step);
    // The inverted rate is elapsed time divided by tweens times iterations: a 1 ms frame of 10,000
    // tweens gives 100 ns each.
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_Tweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Builds one looping state that animates a chain of ten nested bones, six curves to a bone.
std::shared_ptr<const AnimatorController> TenBoneController() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "ten_bones";
    clip->length = 1.0f;
    clip->loop = true;
    std::string path;
    for (int bone = 0; bone < 10; ++bone) {
        // The path grows with each bone: "Bone0", then "Bone0/Bone1", and so on. It has to match
        // the names and nesting that BM_Animators creates below the animator's object.
        path += (bone ? "/Bone" : "Bone") + std::to_string(bone);
        ClipTarget target;
        target.path = path;
        for (int channel = 0; channel < 6; ++channel) {  // position and rotation
            // Keys sit at 0, 0.25, 0.5, 0.75 and 1, filling the clip's length. For bone 0, channel
            // 0 the values are 0, 2, 4, 1, 3; other bones and channels shift that pattern, so
            // neighbouring keys always differ.
            std::vector<Keyframe> keys;
            for (int k = 0; k < 5; ++k)
                keys.push_back({k * 0.25f, static_cast<float>((k * 7 + channel + bone) % 5), 1, 1});
            target.curves[channel] = AnimationCurve(keys);
            // One bit per filled curve; after six channels the mask is 63.
            target.channels |= static_cast<std::uint16_t>(1u << channel);
        }
        clip->targets.push_back(std::move(target));
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->name = "ten_bones";
    controller->states.push_back({"Loop", clip, 1.0f, {}, {}});
    // Called once the state is in place, before the controller is shared as const.
    controller->Finish();
    return controller;
}

void BM_Animators(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    World world;
    AnimatorSystem animators(world);
    FrameLoop loop(world);
    loop.AddSystem(animators);
    // One controller serves every animator, so clip building is done once and stays outside the
    // timing.
    const auto controller = TenBoneController();
    for (int i = 0; i < count; ++i) {
        SceneObject& root = world.CreateObject("Figure");
        // Each new bone becomes the next one's parent, giving a chain ten deep, not ten siblings.
        SceneObject* parent = &root;
        for (int bone = 0; bone < 10; ++bone)
            parent = &world.CreateObject("Bone" + std::to_string(bone), parent);
        root.AddComponent<Animator>().SetController(controller);
    }
    for (auto _ : state) loop.RunFrame(Step);
    // Divides by bones, not animators: 1,000 figures make 10,000 bones a frame, and each bone's
    // share covers its six curves.
    state.counters["ns_per_bone"] = benchmark::Counter(
        static_cast<double>(count) * 10.0 * static_cast<double>(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_Animators)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
