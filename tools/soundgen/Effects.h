// The game's sound effects, each a one-shot that starts and ends at silence.
#pragma once

#include <vector>

namespace SoundGen {

std::vector<double> Excellent();  // a bright rising chime, 0.9 s
std::vector<double> Cheer();      // a crowd cheering with claps, 1.7 s
std::vector<double> Awww();       // a crowd's disappointed sigh, 1.4 s

}  // namespace SoundGen
