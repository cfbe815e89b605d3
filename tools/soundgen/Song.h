// Songs as data: chords, a melody and drum patterns per bar, rendered into a loop whose end
// joins its start (notes and echoes that ring past the end sound at the start).
#pragma once

#include <string>
#include <vector>

#include "Instruments.h"

namespace SoundGen {

struct Song {
    std::string name;
    int bpm = 120;
    // One entry per bar. Chords: "C", "F#m", "Bb". Melody: notes "E5:0.5" (name, octave,
    // beats; 1 beat when omitted) and rests "r:1"; each bar adds up to 4 beats.
    std::vector<std::string> chords;
    std::vector<std::string> melody;
    // Eight eighths per bar: R root, 5 fifth, 8 octave, . rest.
    std::string bassPattern = "RR5R8R5R";
    int bassOctave = 3;
    // Sixteen steps per bar: x full, o soft, . silent.
    std::string kick = "x.......x.......";
    std::string snare = "....x.......x...";
    std::string hat = "o.x.o.x.o.x.o.x.";
    std::string clap = "................";
    std::vector<int> fillBars;  // bars whose last beat rolls on the snare

    Timbre lead;
    Timbre pluck;
    Timbre bass;
    double leadGain = 0.30;
    double pluckGain = 0.10;
    double bassGain = 0.34;
    double drumGain = 0.55;
    double echoBeats = 0.75;  // the lead's echo, in beats
    double echoGain = 0.25;
};

// Throws std::invalid_argument for a bar that does not add up or a name it cannot read.
std::vector<double> RenderSong(const Song& song);

// The three tunes of the game.
Song MainTheme();   // Quorvane_BGM
Song TitleTheme();  // Crazy_Fire
Song RaceTheme();   // GizaGiza

}  // namespace SoundGen
