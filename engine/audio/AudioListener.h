// The audio listener: the ears of the scene. Sound is heard only while at least one listener
// is active and enabled; with none, sources go on playing (and ending) in silence.
// Sources are not placed in space, so where the listener stands does not matter.
#pragma once

#include "engine/core/Component.h"

namespace Engine {

class AudioListener : public Component {
public:
    ~AudioListener() override;

    // The current world's listeners that are active and enabled now (none without a world).
    static int HearingCount();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool _counted = false;
};

}  // namespace Engine
