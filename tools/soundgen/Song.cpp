/*
 * Turns the text of a Song into one loop of samples. RenderSong walks the bars: melody tokens
 * become timed notes on the lead track, each chord drives both the off-beat stabs and the bass,
 * and the pattern strings trigger the drums. The four tracks are summed only after the last bar,
 * because the lead's echoes are delayed copies of the finished track. A bar or chord that cannot
 * be parsed throws midway, so no partial song is returned.
 */
#include "Song.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace SoundGen {
namespace {

constexpr int StepsPerBar = 16;

// Semitones above C of a note letter with its accidental.
int PitchClass(const std::string& text, std::size_t& at) {
    static constexpr int letters[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (at >= text.size() || text[at] < 'A' || text[at] > 'G')
        throw std::invalid_argument("not a note: " + text);
    int pc = letters[text[at++] - 'A'];
    if (at < text.size() && text[at] == '#')
        ++pc, ++at;
    else if (at < text.size() && text[at] == 'b')
        --pc, ++at;
    // Wraps at the octave's edges: Cb gives -1 and becomes 11, B# gives 12 and becomes 0.
    return (pc + 12) % 12;
}

struct Event {
    // Counted from the start of the song, not of the bar.
    double beat;
    double beats;
    int midi;  // 0: rest
};

std::vector<Event> ParseBar(const std::string& bar, double startBeat) {
    std::vector<Event> events;
    std::istringstream in(bar);
    std::string token;
    double beat = 0.0;
    while (in >> token) {
        const std::size_t colon = token.find(':');
        const std::string note = token.substr(0, colon);
        const double beats = colon == token.npos ? 1.0 : std::stod(token.substr(colon + 1));
        int midi = 0;
        if (note != "r") {
            std::size_t at = 0;
            const int pc = PitchClass(note, at);
            const int octave = std::stoi(note.substr(at));
            // C4 is 60; E5 gives 12 * 6 + 4 = 76.
            midi = 12 * (octave + 1) + pc;
        }
        events.push_back({startBeat + beat, beats, midi});
        beat += beats;
    }
    // The exact comparison works for halves and quarters, which add up in binary without rounding.
    // A silent bar must be written out as r:4, since an empty string sums to 0 and throws.
    if (beat != 4.0) throw std::invalid_argument("melody bar \"" + bar + "\" is not 4 beats");
    return events;
}

struct Chord {
    int root;  // pitch class
    bool minor;
};

Chord ParseChord(const std::string& text) {
    std::size_t at = 0;
    Chord c{PitchClass(text, at), false};
    if (at < text.size() && text[at] == 'm') c.minor = true, ++at;
    // Leftover text is refused rather than ignored: Am7 stops at the 7 and throws.
    if (at != text.size()) throw std::invalid_argument("not a chord: " + text);
    return c;
}

// Velocity of a pattern step.
double Hit(char step) {
    return step == 'x' ? 1.0 : step == 'o' ? 0.55 : 0.0;
}

}  // namespace

std::vector<double> RenderSong(const Song& song) {
    const int bars = int(song.chords.size());
    if (bars == 0 || song.melody.size() != song.chords.size())
        throw std::invalid_argument(song.name + ": chords and melody need one entry per bar");
    const double framesPerBeat = 60.0 * SampleRate / song.bpm;
    const double secondsPerBeat = 60.0 / song.bpm;
    // Rounds each position from its absolute beat, so rounding errors do not pile up over the
    // song.
    const auto frameOf = [&](double beat) { return std::int64_t(beat * framesPerBeat + 0.5); };
    const std::size_t length = std::size_t(frameOf(4.0 * bars));

    Track lead(length, true), pluck(length, true), bass(length, true), drums(length, true);
    // The seed depends only on the tempo, so a song's drum noise repeats from run to run.
    Random random(0x51A7E5EEDull + std::uint64_t(song.bpm));

    for (int bar = 0; bar < bars; ++bar) {
        const double barBeat = 4.0 * bar;
        for (const Event& e : ParseBar(song.melody[std::size_t(bar)], barBeat))
            if (e.midi)  // a small gap between notes keeps the line articulate
                RenderTone(lead, frameOf(e.beat), e.beats * secondsPerBeat * 0.9, e.midi, 1.0,
                           song.lead);

        const Chord chord = ParseChord(song.chords[std::size_t(bar)]);
        // Off-beat chord stabs, voiced between G3 and F#4 around middle C.
        const int third = chord.minor ? 3 : 4;
        for (int beat = 0; beat < 4; ++beat)
            for (int interval : {0, third, 7}) {
                // Folds each chord tone into the octave that starts at 55. For C major the tones
                // 0, 4 and 7 become 60, 64 and 55.
                int midi = 55 + (chord.root + interval + 5) % 12;
                RenderTone(pluck, frameOf(barBeat + beat + 0.5), 0.3 * secondsPerBeat, midi, 1.0,
                           song.pluck);
            }

        const int root = 12 * (song.bassOctave + 1) + chord.root;
        for (int eighth = 0; eighth < 8; ++eighth) {
            const char step = song.bassPattern[std::size_t(eighth) % song.bassPattern.size()];
            // Any other character, such as the dot, gives -1 and is skipped.
            const int offset = step == 'R' ? 0 : step == '5' ? 7 : step == '8' ? 12 : -1;
            if (offset < 0) continue;
            RenderTone(bass, frameOf(barBeat + 0.5 * eighth), 0.42 * secondsPerBeat, root + offset,
                       eighth % 2 ? 0.8 : 1.0, song.bass);
        }

        const bool fill =
            std::find(song.fillBars.begin(), song.fillBars.end(), bar) != song.fillBars.end();
        for (int step = 0; step < StepsPerBar; ++step) {
            const std::int64_t at = frameOf(barBeat + 0.25 * step);
            const auto at_ = [&](const std::string& p) { return p[std::size_t(step) % p.size()]; };
            if (double v = Hit(at_(song.kick))) RenderKick(drums, at, v);
            double snare = Hit(at_(song.snare));
            // Replaces the snare pattern on the last four steps with a rise: 0.45, 0.60, 0.75,
            // 0.90.
            if (fill && step >= 12) snare = 0.45 + 0.15 * (step - 12);
            if (snare) RenderSnare(drums, at, 0.8 * snare, random);
            if (double v = Hit(at_(song.clap))) RenderClap(drums, at, 0.7 * v, random);
            if (double v = Hit(at_(song.hat))) RenderHat(drums, at, 0.35 * v, random);
        }
    }

    Track mix(length, true);
    mix.Mix(lead, song.leadGain);
    // With Song's defaults the lead sounds at 0.30, then at 0.075 and 0.01875, each 0.75 beats
    // after the last.
    const auto echo = frameOf(song.echoBeats);
    mix.Mix(lead, song.leadGain * song.echoGain, echo);
    mix.Mix(lead, song.leadGain * song.echoGain * song.echoGain, 2 * echo);
    mix.Mix(pluck, song.pluckGain);
    mix.Mix(bass, song.bassGain);
    mix.Mix(drums, song.drumGain);
    return std::move(mix.Samples());
}

}  // namespace SoundGen
