/*
 * Turns argv into a CommandLine, or into an exit status with one printed line. CLI11 writes plain
 * flags and strings straight into the options, while number flags stay as text until parsing has
 * succeeded; Convert then runs them through the Numbers table, so ranges and wording are decided
 * here. Convert also checks which flags go together and where outputs land. A broken rule throws a
 * Refusal from any depth, and ParseCommandLine alone turns it into output and BadCommandLine.
 */
#include "src/app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/io/ContentFile.h"
#include "engine/io/ContentLimits.h"
#include "engine/io/OutputFile.h"
#include "engine/io/PreferenceStore.h"

namespace Game {
namespace {

// A refusal: printed as one line, the run ends with BadCommandLine.
struct Refusal {
    // The whole message without a line end, which ParseCommandLine adds as it prints.
    std::string line;
};

// Never returns, so callers go on as if the value were good. Empty text reads as "got nothing".
[[noreturn]] void Refuse(std::string_view flag, std::string_view expected, std::string_view got) {
    throw Refusal{fmt::format("{}: expected {}, got {}", flag, expected,
                              got.empty() ? "nothing" : Engine::QuotedPrefix(got))};
}

// Whole numbers in full: no sign the type cannot hold, no fraction, no exponent, nothing after.
template <class T>
T WholeNumber(std::string_view flag, const std::string& text, T min, T max) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // Parsing straight into T makes a number too large for it an error instead of a wrapped value.
    // "12x" parses as 12 but stops before the "x", so `at` is not `end` and it is refused. For an
    // unsigned T, "-1" fails at the sign.
    if (error != std::errc() || at != end || text.empty() || value < min || value > max)
        Refuse(flag, fmt::format("a whole number from {} to {}", min, max), text);
    return value;
}

// Finite numbers only: "nan" and "inf" are refused like any text.
double Seconds(std::string_view flag, const std::string& text, double max,
               std::string_view extra = "") {
    // Exponents are accepted here, unlike in WholeNumber: "1e3" gives 1000. Both ends of the range
    // are allowed. `extra` only goes in front of the refusal's wording and changes nothing about
    // what is accepted.
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || text.empty() || !std::isfinite(value) || value < 0.0 ||
        value > max)
        Refuse(flag, fmt::format("{}a number of seconds from 0 to {}", extra, max), text);
    return value;
}

// "720x1280": each side 1 to Limits::WindowSide.
glm::ivec2 Size(const std::string& text) {
    const std::string expected = fmt::format("WIDTHxHEIGHT, each from 1 to {}, such as 720x1280",
                                             Engine::Limits::WindowSide);
    // Splits at the first "x" of either case. "720x1280x2" leaves "1280x2" for the second side,
    // which fails as a number, and "720x" leaves an empty side, which fails too.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) Refuse("--size", expected, text);
    // A bad side is refused with the whole text, so the message quotes what was typed and not one
    // half of it.
    const auto side = [&](const std::string& digits) {
        int value = 0;
        const char* end = digits.data() + digits.size();
        const auto [at, error] = std::from_chars(digits.data(), end, value);
        if (error != std::errc() || at != end || digits.empty() || value < 1 ||
            value > Engine::Limits::WindowSide)
            Refuse("--size", expected, text);
        return value;
    };
    return {side(text.substr(0, x)), side(text.substr(x + 1))};
}

// The flags whose values are numbers: each converts its text into the options or refuses it.
struct NumberFlag {
    // Has to match the name the flag is added under in ParseCommandLine: it is both the key into
    // `texts` and the name CLI11 looks up.
    const char* flag;
    void (*convert)(const std::string& text, CommandLine& o);
};
// Convert walks this table in order, so with several bad numbers the first one listed here is
// reported. OneLine also calls the converters, with empty text, to get their refusals.
const NumberFlag Numbers[] = {
    {"--frames",
     [](const std::string& t, CommandLine& o) {
         o.frames = WholeNumber<long>("--frames", t, 0, std::numeric_limits<long>::max());
     }},
    {"--seed",
     [](const std::string& t, CommandLine& o) {
         o.seed =
             WholeNumber<std::uint64_t>("--seed", t, 0, std::numeric_limits<std::uint64_t>::max());
     }},
    {"--size", [](const std::string& t, CommandLine& o) { o.size = Size(t); }},
    {"--cpu-mhz",
     [](const std::string& t, CommandLine& o) {
         o.cpuMHz = WholeNumber<int>("--cpu-mhz", t, 0, Flags::MaxCpuMHz);
     }},
    // A bare --stats has no text: a report at exit only.
    {"--stats",
     [](const std::string& t, CommandLine& o) {
         // A set 0 means a report at exit only, which differs from an unset `stats`, where the
         // flag was not given.
         o.stats = t.empty() ? 0.0
                             : Seconds("--stats", t, Flags::MaxStatsSeconds,
                                       "nothing (a report at exit) or ");
     }},
    {"--autoplay-delay",
     [](const std::string& t, CommandLine& o) {
         o.play.autoplayDelay =
             static_cast<float>(Seconds("--autoplay-delay", t, Flags::MaxAutoplayDelay));
     }},
};

// Outputs must not be the preference file, the input, or one another: each would be
// replaced by what the run writes (a balance lost to trace lines).
void CheckOutputs(const CommandLine& o) {
    struct Named {
        const char* flag;
        std::filesystem::path path;
    };
    // Only the outputs that were asked for; an empty path means its flag was left out.
    std::vector<Named> outputs;
    for (const Named& n :
         {Named{"--trace", o.play.trace}, Named{"--record", o.play.record},
          Named{"--screenshot", o.screenshot}, Named{"--cook-glyphs", o.cookGlyphs}})
        if (!n.path.empty()) outputs.push_back(n);
    std::vector<Named> others = {{"the preference file (--prefs)", o.prefs}};
    if (!o.play.input.empty()) others.push_back({"the input recording (--input)", o.play.input});
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const Named& out = outputs[i];
        const std::string file = Engine::Printable(out.path.string());
        if (const auto problem = Engine::OutputPathProblem(out.path))
            throw Refusal{fmt::format("{}: {} {}; expected a new file or a regular one", out.flag,
                                      file, *problem)};
        for (const Named& other : others)
            if (Engine::IsSameFile(out.path, other.path))
                throw Refusal{fmt::format("{}: {} is {}; expected a file of its own", out.flag,
                                          file, other.flag)};
        // Compares with earlier entries only, so each pair is tested once and the later of the
        // list is blamed. With --trace and --record on one file, the line starts with --record,
        // whatever their order on the command line.
        for (std::size_t j = 0; j < i; ++j)
            if (Engine::IsSameFile(out.path, outputs[j].path))
                throw Refusal{
                    fmt::format("{}: {} is also the file of {}; expected a file of "
                                "its own",
                                out.flag, file, outputs[j].flag)};
    }
}

// --check runs its own headless frames and no scene; --watch follows a window's scene.
void CheckAndWatch(CommandLine& o) {
    // The SCENE positional collects loose words even without --check, so a stray word ends up here
    // and not among CLI11's extras. The first one is quoted.
    if (!o.check && !o.checkScenes.empty())
        throw Refusal{Engine::QuotedPrefix(o.checkScenes.front()) +
                      ": not a flag (--help lists every flag)"};
    if (o.watch && o.headless) throw Refusal{"--watch needs a window; leave out --headless"};
    if (!o.check) return;
    if (o.watch) throw Refusal{"--check runs no window; leave out --watch"};
    // Refused here and not left to Convert, whose message would say to leave out --headless, a
    // flag the user may never have given.
    if (!o.screenshot.empty()) throw Refusal{"--check runs no window; leave out --screenshot"};
    // The scenes are checked as they start, untouched: no bot, no input, no run to keep.
    const std::pair<const char*, bool> plays[] = {{"--autoplay", o.play.autoplay},
                                                  {"--input", !o.play.input.empty()},
                                                  {"--record", !o.play.record.empty()},
                                                  {"--trace", !o.play.trace.empty()}};
    for (const auto& [flag, given] : plays)
        if (given) throw Refusal{fmt::format("--check plays no run; leave out {}", flag)};
    // Set after the tests above, so they see what the user typed. Convert reads it next, which is
    // why its frame count rule exempts --check.
    o.headless = true;
}

// The order matters: numbers are converted before the headless rule reads `frames`, and
// CheckAndWatch may switch `headless` on before the rules that test it.
void Convert(const CLI::App& app, std::map<std::string, std::string>& texts, CommandLine& o) {
    // Every flag once: a second one would silently win or be dropped.
    for (const CLI::Option* option : app.get_options())
        if (option->count() > 1 && !option->get_positional())
            throw Refusal{option->get_name() + ": given twice; expected it once"};
    // Only flags that were given are converted; the others keep the defaults of CommandLine, such
    // as an unset seed.
    for (const NumberFlag& n : Numbers)
        if (app.count(n.flag)) n.convert(texts[n.flag], o);
    CheckAndWatch(o);
    if (o.headless && o.frames < 1 && !o.check)
        // Nothing would ever end a headless run: it has no window to close.
        throw Refusal{"--headless needs --frames N with N of 1 or more"};
    if (o.headless && !o.screenshot.empty())
        throw Refusal{"--screenshot needs a window; leave out --headless"};
    // Filled in before CheckOutputs, so that an output aimed at the default preference file is
    // refused as well.
    if (o.prefs.empty()) o.prefs = Engine::PreferenceStore::DefaultFile();
    CheckOutputs(o);
}

// CLI11's own errors in one line that starts with the flag where there is one.
std::string OneLine(const CLI::ParseError& e, const CLI::App& app) {
    // Leftover arguments. One that starts with "-" and has at most 40 characters is named in full
    // as an unknown flag; anything else is quoted as a prefix.
    if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
        const std::vector<std::string> extras = app.remaining();
        const std::string first = extras.empty() ? "" : extras.front();
        if (first.rfind("-", 0) == 0 && first.size() <= 40)
            return Engine::Printable(first) + ": no such flag (--help lists every flag)";
        return Engine::QuotedPrefix(first) + ": not a flag (--help lists every flag)";
    }
    std::string line = e.what();
    // Cut at the first line end, to keep the promise of one line.
    if (const std::size_t eol = line.find('\n'); eol != std::string::npos) line.resize(eol);
    if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {  // a flag without its value
        // Takes the text before the first colon as the flag's name, or the whole line when there
        // is no colon.
        const std::string flag = line.substr(0, line.find(':'));
        for (const NumberFlag& n : Numbers) {
            if (flag != n.flag) continue;
            try {
                CommandLine ignored;
                // Converting empty text makes the converter throw its own refusal, which already
                // states the range: for --cpu-mhz, "expected a whole number from 0 to 100000, got
                // nothing". The result goes into a throwaway CommandLine. A converter that accepts
                // empty text, as that of --stats does, leads on to the general line below.
                n.convert("", ignored);
            } catch (const Refusal& r) {
                return r.line;
            }
        }
        return flag + ": expected a value, got nothing";
    }
    return line;
}

}  // namespace

// Declares the flags, parses, then converts. When exitNow is set the options may be only partly
// filled, so callers must test it first.
ParsedCommandLine ParseCommandLine(int argc, char** argv) {
    ParsedCommandLine parsed;
    CommandLine& o = parsed.options;
    // CLI11 keeps references to these strings until it parses, and a std::map leaves its elements
    // in place while later flags add theirs.
    std::map<std::string, std::string> texts;  // of the number flags, converted once parsed
    // Shown as the default in the help text. Without the flag this text is never converted and
    // CommandLine::size applies, so the two must stay equal.
    texts["--size"] = "720x1280";
    std::string prefs;
    CLI::App app{
        "Tangle Race: five runners, tangle boards in every lane, and a puzzle to clear yours."};
    app.add_flag("--headless", o.headless,
                 "Run without window, audio device or input, at a fixed time step");
    app.add_option("--frames", texts["--frames"],
                   "Run this many frames, 0 to 2^63-1, then exit (0: until the window closes; "
                   "headless runs need 1 or more)");
    app.add_option("--scene", o.scene, "Scene file, relative to the content folder or absolute")
        ->capture_default_str();
    app.add_option("--seed", texts["--seed"],
                   "Seed of the random numbers, 0 to 2^64-1 (default: a new one each run)");
    app.add_option("--prefs", prefs, "Preference store file (default: the user's data folder)");
    app.add_option("--content", o.content,
                   "Content folder (default: content beside the executable)");
    app.add_flag("--log", o.log, "Keep logging on even where the game switches it off");
    app.add_option(
           "--size", texts["--size"],
           "Window size WxH in points, scaled down to fit the desktop (headless: the screen)")
        ->capture_default_str();
    app.add_option(
        "--screenshot", o.screenshot,
        "After the frames of --frames (or the first), write the window to this PNG and exit");
    app.add_option("--cook-glyphs", o.cookGlyphs,
                   "At exit, write every glyph the run drew to this cooked glyph file (the "
                   "build's content/fonts/glyphs.cooked, which later runs copy glyphs from)");
    app.add_option("--cpu-mhz", texts["--cpu-mhz"],
                   "Report this processor frequency in MHz (0 to 100000) instead of the "
                   "system's");
    app.add_option("--gpu-name", o.gpuName, "Report this GPU name instead of the renderer's");
    app.add_flag("--editor", o.editor,
                 "Run as in the development editor (the editor test is true)");
    app.add_option("--attribution-token", o.attributionToken,
                   "App token of the install-attribution service (default: the "
                   "TANGLE_RACE_ATTRIBUTION_TOKEN environment variable, else none)");
    CLI::Option* autoplay = app.add_flag(
        "--autoplay", o.play.autoplay,
        "Let the bot play: it taps the puzzle's pieces and slots and the result button");
    // needs() makes the parse itself fail when --autoplay is missing, so CheckAndWatch has no rule
    // for it; the same goes for --autoplay-drag.
    app.add_option("--autoplay-delay", texts["--autoplay-delay"],
                   "Seconds of game time (0 to 3600, default 0.4) the bot waits before each tap")
        ->needs(autoplay);
    app.add_flag("--autoplay-drag", o.play.autoplayDrag,
                 "The bot carries each piece by dragging it to its slot instead of two taps")
        ->needs(autoplay);
    app.add_option("--input", o.play.input,
                   "Play back the pointer events of this file (see --record for the format)");
    app.add_option("--record", o.play.record,
                   "Write this session's pointer events to this file, one a line: "
                   "FRAME press|release|move X Y (with the seed and the frames' lengths)");
    app.add_option("--trace", o.play.trace,
                   "Write one JSON line per event of the game (states, stops, moves, payouts, "
                   "fades, sounds, saves) to this file");
    // expected(0, 1) makes the value optional: --stats alone is valid, and "--stats 5" reports
    // every 5 seconds as well.
    app.add_option("--stats", texts["--stats"],
                   "Print frame time percentiles, the frame steps, draws, allocations and peak "
                   "memory at exit (and every N seconds, 0 to 86400, with a value) to standard "
                   "error")
        ->expected(0, 1)
        ->default_str("0");
    app.add_flag("--check", o.check,
                 "Check the scenes named after it (default: every scene of content/scenes) "
                 "headless: print each fault and warning, exit 2 on a fault");
    app.add_option("SCENE", o.checkScenes, "Scenes for --check")->type_name("FILE");
    app.add_flag("--watch", o.watch,
                 "Reload the scene when its file, a template or an animation it uses changes");
    // These names are only placeholders for the help text. get_option throws for a name it does
    // not know, so a flag has to be added above before it is listed here.
    for (const char* flag : {"--frames", "--seed", "--cpu-mhz"})
        app.get_option(flag)->type_name("N");
    for (const char* flag : {"--stats", "--autoplay-delay"})
        app.get_option(flag)->type_name("SECONDS");
    app.get_option("--size")->type_name("WxH");
    for (const char* flag :
         {"--scene", "--prefs", "--screenshot", "--input", "--record", "--trace", "--cook-glyphs"})
        app.get_option(flag)->type_name("FILE");
    app.get_option("--content")->type_name("FOLDER");
    // A repeated option is kept, so that Convert can refuse it by name.
    for (CLI::Option* option : app.get_options())
        option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    // Has to follow the loop, which gave the positional TakeLast along with the flags and would
    // overwrite this setting.
    app.get_option("SCENE")->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);

    try {
        app.parse(argc, argv);
        // CLI11 filled the plain string; it becomes a path here, before Convert checks whether it
        // is empty.
        o.prefs = prefs;
        Convert(app, texts, o);
    } catch (const CLI::CallForHelp& e) {
        // CallForHelp derives from ParseError, so its handler has to come first, or --help would
        // end as a bad command line. exit() prints the help and returns 0, which is Success.
        parsed.exitNow = static_cast<ExitStatus>(app.exit(e));
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "%s\n", OneLine(e, app).c_str());
        parsed.exitNow = ExitStatus::BadCommandLine;
    } catch (const Refusal& r) {
        std::fprintf(stderr, "%s\n", r.line.c_str());
        parsed.exitNow = ExitStatus::BadCommandLine;
    }
    return parsed;
}

}  // namespace Game
