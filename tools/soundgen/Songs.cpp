// The game's tunes. Each ends on a chord that leads back into its first bar, so the loop
// also joins musically.
#include "Song.h"

namespace SoundGen {
namespace {

// The lead voice of all three tunes. It is returned by value, so a tune can change its own copy
// without affecting the others.
Timbre BellLead() {
    Timbre t;
    t.harmonics = {1.0, 0.45, 0.22, 0.12, 0.06, 0.03};
    t.attack = 0.006;
    t.decay = 0.18;
    t.sustain = 0.6;
    t.release = 0.07;
    t.vibratoDepth = 0.12;
    return t;
}

Timbre Pluck() {
    Timbre t;
    t.harmonics = {1.0, 0.4, 0.15, 0.05, 0.0, 0.0};
    t.attack = 0.003;
    t.decay = 0.05;
    t.sustain = 0.8;
    t.release = 0.03;
    t.pluck = 0.09;
    return t;
}

Timbre Bass() {
    Timbre t;
    t.harmonics = {1.0, 0.5, 0.25, 0.1, 0.04, 0.0};
    t.attack = 0.004;
    t.decay = 0.08;
    t.sustain = 0.75;
    t.release = 0.03;
    return t;
}

}  // namespace

// Bass pattern, drums, gains and echo stay at Song's defaults, so changing a default changes this
// tune.
Song MainTheme() {
    Song s;
    s.name = "Quorvane_BGM";
    s.bpm = 150;  // 17640 frames a beat: the loop is a whole number of frames
    // Chords and melody pair up by index and must keep the same length, or RenderSong throws.
    // Sixteen bars of 4 * 17640 frames make 1128960.
    s.chords = {"C", "G", "Am", "F", "C", "G", "F", "G", "Am", "F", "C", "G", "F", "G", "C", "G"};
    s.melody = {
        "G4:0.5 C5:0.5 E5 D5:0.5 C5:0.5 E5:0.5 G5:0.5",
        "D5 B4:0.5 D5:0.5 G5:1.5 r:0.5",
        "C5:0.5 E5:0.5 A5 G5:0.5 E5:0.5 C5:0.5 E5:0.5",
        "F5 E5:0.5 D5:0.5 C5:1.5 r:0.5",
        "G4:0.5 C5:0.5 E5 D5:0.5 C5:0.5 E5:0.5 G5:0.5",
        "A5:0.5 G5:0.5 F5:0.5 E5:0.5 D5 B4",
        "C5:0.5 D5:0.5 E5:0.5 F5:0.5 A5 G5",
        "G5:1.5 F5:0.5 E5:0.5 D5:0.5 B4",
        "A5 E5:0.5 A5:0.5 C6 B5:0.5 A5:0.5",
        "A5:0.5 G5:0.5 F5 C5 F5",
        "E5:0.5 G5:0.5 C6 G5:0.5 E5:0.5 G5",
        "D5:0.5 E5:0.5 F5:0.5 G5:0.5 B5 D6",
        "C6 A5:0.5 F5:0.5 A5 C6",
        "B5 G5:0.5 D5:0.5 G5 B5",
        "C6:1.5 G5:0.5 E5 C5",
        "D5 G4:0.5 B4:0.5 D5 r",
    };
    // Counted from zero: the eighth and the last bar.
    s.fillBars = {7, 15};
    s.lead = BellLead();
    s.pluck = Pluck();
    s.bass = Bass();
    return s;
}

Song TitleTheme() {
    Song s;
    s.name = "Crazy_Fire";
    s.bpm = 168;  // 15750 frames a beat
    s.chords = {"Am", "F", "C", "G", "Am", "F", "G", "E"};
    s.melody = {
        "A4:0.5 C5:0.5 E5:0.5 A5:0.5 G5:0.5 E5:0.5 C5",
        "F5:0.5 E5:0.5 F5:0.5 A5:0.5 C6 A5",
        "G5:0.5 E5:0.5 C5:0.5 E5:0.5 G5 C6",
        "B5:0.5 A5:0.5 G5:0.5 D5:0.5 B4 D5",
        "E5:0.5 A5:0.5 C6:0.5 A5:0.5 E5:0.5 C5:0.5 A4",
        "F5:0.5 A5:0.5 C6 A5:0.5 F5:0.5 C5",
        "D5:0.5 G5:0.5 B5 A5:0.5 G5:0.5 D5",
        "E5 G#5:0.5 B5:0.5 E5:1.5 r:0.5",
    };
    // Alternates root and octave: over Am that is 45 and 57, with the octave softer because
    // RenderSong plays odd eighths at 0.8.
    s.bassPattern = "R8R8R8R8";
    s.bassOctave = 2;
    s.kick = "x...x...x...x...";
    s.hat = "oxoxoxoxoxoxoxox";
    s.clap = "....x.......x...";
    // Silenced explicitly, since the default snare would double the clap on steps 4 and 12. The
    // fill in bar 7 still sounds, because it overrides the pattern.
    s.snare = "................";
    s.fillBars = {7};
    s.lead = BellLead();
    // Only the harmonics change; the envelope and vibrato remain BellLead's.
    s.lead.harmonics = {1.0, 0.6, 0.4, 0.3, 0.2, 0.12};  // brighter, brassier
    s.pluck = Pluck();
    s.bass = Bass();
    // The two echoes land half a beat and a whole beat later, on the melody's own grid of eighths.
    s.echoBeats = 0.5;
    return s;
}

Song RaceTheme() {
    Song s;
    s.name = "GizaGiza";
    s.bpm = 140;  // 18900 frames a beat
    // B has no m, so its third is (11 + 4) % 12 = 3, the D# that the melody plays over it.
    s.chords = {"Em", "C", "D", "B", "Em", "C", "Am", "B"};
    s.melody = {
        "E5:0.5 E5:0.5 G5:0.5 E5:0.5 B5 A5:0.5 G5:0.5",
        "E5:0.5 G5:0.5 C6:0.5 B5:0.5 G5 E5",
        "F#5:0.5 A5:0.5 D6 C6:0.5 A5:0.5 F#5",
        "D#5:0.5 F#5:0.5 B5 A5:0.5 F#5:0.5 D#5",
        "E5:0.5 E5:0.5 G5:0.5 E5:0.5 B5 A5:0.5 G5:0.5",
        "G5:0.5 C6:0.5 E6 D6:0.5 C6:0.5 G5",
        "A5:0.5 C6:0.5 E6:0.5 C6:0.5 A5 E5",
        "F#5:0.5 B5:0.5 D#6 B4 r",
    };
    s.bassPattern = "RR.R5R.R";
    s.bassOctave = 2;
    // Hits fall on steps 0, 3, 6, 8, 11 and 14: groups of 3, 3 and 2, twice a bar.
    s.kick = "x..x..x.x..x..x.";
    // The soft last step leads into the next bar; in the fill bar the roll replaces it at 0.90.
    s.snare = "....x.......x..o";
    s.hat = "x.x.x.x.x.x.x.x.";
    s.fillBars = {7};
    s.lead = BellLead();
    s.lead.harmonics = {1.0, 0.0, 0.33, 0.0, 0.2, 0.0};  // odd harmonics: a hollow square
    s.lead.sustain = 0.5;
    s.pluck = Pluck();
    s.bass = Bass();
    s.echoBeats = 0.5;
    return s;
}

}  // namespace SoundGen
