// The race's ceremony sounds: the countdown, the result card and its rows, the button and
// the coins of the payout. Each a one-shot that starts and ends at silence.
#pragma once

#include <vector>

namespace SoundGen {

std::vector<double> CountBeep();      // one count of the countdown: a short square beep, 0.25 s
std::vector<double> CountGo();        // "GO!": an octave up, longer and brighter, 0.6 s
std::vector<double> ResultFanfare();  // a short brass-like fanfare, 1.1 s
std::vector<double> RowPop();         // one result row sliding in: a soft wooden pop, 0.18 s
std::vector<double> ButtonClick();    // the button pressed: a short low click, 0.1 s
std::vector<double> CoinChime();      // one coin landing: two quick high bell notes, 0.35 s

}  // namespace SoundGen
