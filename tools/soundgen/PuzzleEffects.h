// The tangle puzzle's touch sounds: short, soft and wooden, so that they sit under the music
// and never tire however often a piece is moved. Each starts and ends at silence.
#pragma once

#include <vector>

namespace SoundGen {

std::vector<double> PieceLift();      // a light pop going up, 0.16 s
std::vector<double> PieceDrop();      // a wooden knock as a piece lands on a slot, 0.22 s
std::vector<double> PiecePutBack();   // a softer pop going down, 0.15 s
std::vector<double> PiecePushDown();  // a muted thump, 0.18 s
std::vector<double> NotYet();         // a soft falling "uh-uh", 0.5 s
std::vector<double> SlotTick();       // a tiny click as a dragged piece comes over a slot
std::vector<double> BoardIn();        // a soft swish as the board slides in, 0.45 s

}  // namespace SoundGen
