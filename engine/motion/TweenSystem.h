// The tween engine: owns the running tweens (see Tween.h for how they behave) and advances
// them in frame step 6, in start order. One exists at a time; the caller owns it, adds it to
// the FrameLoop and removes it before destroying it. Destroying it ends every tween without
// completion; game code reaches it through Tween::MoveTo and TweenHandle.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Slots.h"
#include "engine/loop/FrameLoop.h"
#include "engine/motion/Tween.h"

namespace Engine {

class SceneObject;
class World;

class TweenSystem : public FrameSystem {
public:
    // Throws std::logic_error when another TweenSystem exists.
    explicit TweenSystem(World& world);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The system in use, or none.
    static TweenSystem* Current();

    // --- tweens -----------------------------------------------------------------------------
    // `local`: moves the local position, else the world position. Throws
    // std::invalid_argument for a duration that is not a number.
    TweenHandle Start(SceneObject& object, glm::vec3 target, float seconds, bool local,
                      std::function<void()> onComplete);
    bool IsRunning(TweenHandle handle) const;
    void Kill(TweenHandle handle);
    void SetEase(TweenHandle handle, Ease ease);
    void KillAll();  // without completions
    std::size_t RunningCount() const { return _running; }

    void AdvanceTweens() override;  // frame step 6

private:
    struct Record {
        Handle object;
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};
        double start = 0.0;  // game time at the start
        std::uint64_t startFrame = 0;
        float duration = 0.0f;
        Ease ease = Tween::DefaultEase;
        bool local = false;
        bool alive = false;
        std::uint32_t generation = 0;
        std::function<void()> onComplete;
    };
    Record* Find(TweenHandle handle);
    const Record* Find(TweenHandle handle) const;
    void End(Record& record);

    World& _world;
    SlotTable<Record> _records;         // index 0 means none
    std::vector<std::uint32_t> _order;  // slots in start order (ended ones until compaction)
    std::size_t _running = 0;
    bool _advancing = false;
};

}  // namespace Engine
