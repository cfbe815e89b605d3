// The quick readers of animation files (straight from the JSON tree) against the nlohmann
// readers they stand in for: every file either reads the same both ways, field by field, or is
// left by the quick reader to the nlohmann one, which then refuses it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <ios>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/Content.h"
#include "engine/io/JsonText.h"
#include "engine/motion/AnimationLibrary.h"
#include "engine/motion/AnimatorController.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

// Writes the keys in the number format the stream already has. The callers set std::hexfloat
// first, and that setting stays on the stream, so times, values and tangents come out exactly.
void Dump(std::ostream& os, const AnimationCurve& curve) {
    for (const Keyframe& k : curve.Keys())
        os << " [" << k.time << ' ' << k.value << ' ' << k.inTangent << ' ' << k.outTangent << ']';
}

// Text that is equal only if the two clips agree in every field written here. Hexfloat matters:
// the default six digits would print two floats that differ in their last bits alike, and a
// rounding difference between the readers would go unseen. Targets and curves are written in
// stored order, so a different order counts as a difference too.
std::string Dump(const AnimationClip& clip) {
    std::ostringstream os;
    os << std::hexfloat << clip.name << ' ' << clip.length << ' ' << clip.loop << '\n';
    for (const ClipTarget& t : clip.targets) {
        os << '"' << t.path << "\" " << t.channels << '\n';
        for (const AnimationCurve& c : t.curves) {
            Dump(os, c);
            os << '\n';
        }
    }
    return os.str();
}

// The controller's counterpart of the clip dump. Parameters, states, conditions, target slots and
// target paths are written in stored order, so both readers must also number and order them alike.
std::string Dump(const AnimatorController& c) {
    std::ostringstream os;
    os << std::hexfloat << c.name << " default " << c.defaultState << '\n';
    for (const AnimatorParameter& p : c.parameters) os << p.name << '=' << p.defaultValue << '\n';
    for (const AnimatorState& s : c.states) {
        // The clip is written as its address, not its contents. Two readings therefore match only
        // if the loader returns the same object for the same name both times.
        os << s.name << " clip " << s.clip.get() << ' ' << s.speed << " when";
        for (const AnimatorCondition& w : s.conditions) os << ' ' << w.parameter << '=' << w.value;
        os << " slots";
        for (std::uint16_t slot : s.targetSlots) os << ' ' << slot;
        os << '\n';
    }
    for (const std::string& path : c.targetPaths) os << '"' << path << "\"\n";
    return os.str();
}

// Both readers on one text; nullopt where the nlohmann reader refuses it.
struct Readings {
    // True if the quick reader took the text; quickDump is filled only then.
    bool quick = false;
    std::string quickDump;
    std::optional<std::string> oldDump;
};

// Parses the text once and gives both readers the same tree, the nlohmann one by way of ToJson, so
// a difference can only arise after parsing. Text that is not JSON throws out of here, because the
// document is built outside the try.
Readings ReadClipBothWays(const std::string& text) {
    Readings r;
    const JsonDocument document(text);
    AnimationClip quick;
    r.quick = AnimationClip::ReadPlain(document.Root(), "c", quick);
    if (r.quick) r.quickDump = Dump(quick);
    // Any standard exception counts as a refusal, whether it comes from the conversion, a missing
    // member or a wrong type. oldDump then stays empty, which is how the comparison recognises it.
    try {
        r.oldDump = Dump(AnimationClip::FromJson(ToJson(document.Root()), "c"));
    } catch (const std::exception&) {
    }
    return r;
}

// Works as ReadClipBothWays does, with loadClip called on behalf of each reader in turn. The quick
// reader runs outside the try, so it has to answer false, not throw, even for a clip that loadClip
// cannot supply; an exception from it fails the test.
Readings ReadControllerBothWays(const std::string& text,
                                const AnimatorController::ClipLoader& loadClip) {
    Readings r;
    const JsonDocument document(text);
    AnimatorController quick;
    r.quick = AnimatorController::ReadPlain(document.Root(), "c", loadClip, quick);
    if (r.quick) r.quickDump = Dump(quick);
    try {
        r.oldDump = Dump(AnimatorController::FromJson(ToJson(document.Root()), "c", loadClip));
    } catch (const std::exception&) {
    }
    return r;
}

// The quick reader takes the files the old one takes (all but clips of more than 64 objects,
// which none of these is), and reads them the same.
void ExpectSameReading(const Readings& r) {
    // An assertion rather than an expectation: it returns on a mismatch, so oldDump is read below
    // only when it holds a value. If both readers refuse, there is nothing more to compare.
    ASSERT_EQ(r.quick, r.oldDump.has_value());
    if (r.quick) {
        EXPECT_EQ(r.quickDump, *r.oldDump);
    }
}

// Binary mode keeps the bytes as they are on disk, with no line ending translated before the
// parser sees them.
std::string TextOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The size is compared first because the subtraction is unsigned: a 6-character name against the
// 10 characters of ".clip.json" would wrap to a huge position, and compare would throw
// std::out_of_range.
bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Puts back what the test changes for the whole process: the content root, and the clips the
// library holds from other roots.
class AnimationTreeReadTest : public testing::Test {
protected:
    void TearDown() override {
        AnimationLibrary::Clear();
        Content::SetRoot(_root);
    }

private:
    // Initialised as the fixture is constructed, before the test body moves the root, so this is
    // the root to return to.
    fs::path _root = Content::Root();
};

// Walks the project's content and the test fixtures, broken files included, and compares the two
// readers on each clip and controller that parses. A fixture that both readers refuse passes as
// well as one that both take.
TEST_F(AnimationTreeReadTest, EveryAnimationFileReadsAsTheNlohmannReaderReadsIt) {
    int files = 0;
    for (const char* folder : {TR_SOURCE_DIR "/content", TR_FIXTURES_DIR}) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            const bool clip = EndsWith(name, ".clip.json");
            if (!clip && !EndsWith(name, ".controller.json")) continue;
            SCOPED_TRACE(entry.path().string());
            const std::string text = TextOf(entry.path());
            // Optional so that it can be built inside the try. It serves only to find out whether
            // the text parses; the functions that compare the readers parse it again for
            // themselves.
            std::optional<JsonDocument> document;
            try {
                document.emplace(text);
            } catch (const nlohmann::json::exception&) {
                continue;  // not JSON: neither reader sees it
            }
            // Counted after the parse, so skipped files do not help to reach the minimum below.
            ++files;
            // A controller's clips come from the folder that holds its own.
            Content::SetRoot(entry.path().parent_path().parent_path());
            // Different roots may hold clips of the same name, so those loaded for the previous
            // file must go before a controller asks for its own.
            AnimationLibrary::Clear();
            ExpectSameReading(clip ? ReadClipBothWays(text)
                                   : ReadControllerBothWays(text, [](const std::string& c) {
                                         // Both readings ask the library for the clip, and the
                                         // dumps agree only if it returns the same object to each.
                                         return AnimationLibrary::LoadClip(c);
                                     }));
        }
    }
    // Without a minimum, a walk that matched no file would pass having compared nothing.
    EXPECT_GT(files, 20);  // the folders were found
}

// One text for both readers. The table does not say whether a text is taken or refused; a case
// passes when the readers agree. The name becomes part of the test's name, so it must be unique in
// its table and hold only letters, digits and underscores.
struct TreeCase {
    const char* name;
    const char* text;
};
// Without this the test framework would print the bytes of the struct, which are pointers and can
// change from run to run.
void PrintTo(const TreeCase& c, std::ostream* os) {
    *os << c.name;
}

// Texts at the edges of what the quick readers take.
const TreeCase ClipCases[] = {
    {"ListKeys", R"({"tracks": [{"property": "position.y", "keys": [[0, 0], [1, 10]]}]})"},
    {"FourItemKeys",
     R"({"tracks": [{"property": "scale.x", "keys": [[0, 1, "inf", 2], [1, 0, 0, "-inf"]]}]})"},
    {"ObjectKeys",
     R"({"tracks": [{"property": "rotation.z", "keys": [{"time": 0, "value": 1, "outTangent": "inf", "note": 1}, {"value": 2, "time": 0.5}]}]})"},
    {"TwoTracksOnePath",
     R"({"loop": true, "length": 2, "tracks": [{"path": "A/B", "property": "position.x", "keys": [[0, 1]]}, {"path": "A/B", "property": "active", "keys": [[0, 1], [1, 0]]}, {"property": "position.x", "keys": [[0, 3], [3, 3]]}]})"},
    {"EscapedPath",
     R"({"tracks": [{"path": "L\u00e4mp\/\"x\"", "property": "position.x", "keys": [[0, 1], [1, 2]]}]})"},
    {"RepeatedMember",
     R"({"length": 5, "length": 2, "tracks": [{"property": "position.x", "keys": [[0, 1]]}]})"},
    {"WholeNumbers",
     R"({"tracks": [{"property": "position.x", "keys": [[0, -3], [18446744073709551615, 9223372036854775807]]}]})"},
    {"EqualTimes", R"({"tracks": [{"property": "position.x", "keys": [[0, 1], [1, 2], [1, 3]]}]})"},
    {"NoTracksButLength", R"({"length": 1, "tracks": []})"},
    {"NoTracksNoLength", R"({"tracks": []})"},
    {"ZeroLength",
     R"({"length": 0, "tracks": [{"property": "position.x", "keys": [[0, 1], [1, 2]]}]})"},
    {"LengthPastAFloat", R"({"length": 1e39, "tracks": []})"},
    {"LengthAsText", R"({"length": "1", "tracks": []})"},
    {"LoopAsNumber", R"({"loop": 1, "length": 1, "tracks": []})"},
    {"KeysOutOfOrder", R"({"tracks": [{"property": "position.x", "keys": [[1, 1], [0, 2]]}]})"},
    {"ThreeItemKey", R"({"tracks": [{"property": "position.x", "keys": [[0, 1, 2]]}]})"},
    {"TangentText",
     R"({"tracks": [{"property": "position.x", "keys": [[0, 1, "nan", 0], [1, 1]]}]})"},
    {"TimeAsInf", R"({"tracks": [{"property": "position.x", "keys": [["inf", 1], [1, 1]]}]})"},
    {"KeyWithoutValue", R"({"tracks": [{"property": "position.x", "keys": [{"time": 1}]}]})"},
    {"KeyAsNumber", R"({"tracks": [{"property": "position.x", "keys": [1]}]})"},
    {"ValuePastAFloat",
     R"({"tracks": [{"property": "position.x", "keys": [[0, 1e300], [1, 1]]}]})"},
    {"NoKeys", R"({"tracks": [{"property": "position.x", "keys": []}]})"},
    {"KeysMissing", R"({"tracks": [{"property": "position.x"}]})"},
    {"SameProperty",
     R"({"tracks": [{"property": "position.x", "keys": [[0, 1], [1, 1]]}, {"path": "", "property": "position.x", "keys": [[0, 1]]}]})"},
    {"UnknownProperty", R"({"tracks": [{"property": "colour", "keys": [[0, 1], [1, 1]]}]})"},
    {"PathAsNull",
     R"({"tracks": [{"path": null, "property": "position.x", "keys": [[0, 1], [1, 1]]}]})"},
    {"UnknownTrackMember",
     R"({"tracks": [{"property": "position.x", "key": [[0, 1]], "keys": [[0, 1], [1, 1]]}]})"},
    {"UnknownMember", R"({"lenght": 1, "tracks": []})"},
    {"TracksAsObject", R"({"tracks": {}})"},
    {"NotAnObject", R"([])"},
};

// A suite of its own, so that the clip table is not also run against the controller or curve
// readers.
class ClipTreeReadTest : public testing::TestWithParam<TreeCase> {};

TEST_P(ClipTreeReadTest, ReadsAsTheNlohmannReaderReadsIt) {
    ExpectSameReading(ReadClipBothWays(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Texts, ClipTreeReadTest, testing::ValuesIn(ClipCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The clips named here are not files: the test below supplies "k" and "j" from memory and throws
// for other names, which is what "gone" in MissingClip relies on.
const TreeCase ControllerCases[] = {
    {"OneState", R"({"states": [{"name": "Idle", "clip": "k"}]})"},
    {"Conditions",
     R"({"parameters": {"run": false, "fly": true}, "defaultState": "Run", "states": [{"name": "Idle", "clip": "k", "when": {"run": false, "fly": true}}, {"name": "Run", "clip": "k", "speed": 2.5}]})"},
    {"TwoClips",
     R"({"states": [{"name": "A", "clip": "k"}, {"name": "B", "clip": "j", "when": {"x": true}}], "parameters": {"x": false}})"},
    {"WholeSpeed", R"({"states": [{"name": "Idle", "clip": "k", "speed": 3}]})"},
    {"MissingClip", R"({"states": [{"name": "Idle", "clip": "gone"}]})"},
    {"NegativeSpeed", R"({"states": [{"name": "Idle", "clip": "k", "speed": -1}]})"},
    {"SpeedPastAFloat", R"({"states": [{"name": "Idle", "clip": "k", "speed": 1e39}]})"},
    {"StateTwice",
     R"({"parameters": {"x": true}, "states": [{"name": "A", "clip": "k"}, {"name": "A", "clip": "k", "when": {"x": true}}]})"},
    {"NoConditions", R"({"states": [{"name": "A", "clip": "k"}, {"name": "B", "clip": "k"}]})"},
    {"UnknownParameter", R"({"states": [{"name": "A", "clip": "k", "when": {"x": true}}]})"},
    {"ConditionAsNumber",
     R"({"parameters": {"x": true}, "states": [{"name": "A", "clip": "k", "when": {"x": 1}}]})"},
    {"ParameterAsNumber", R"({"parameters": {"x": 0}, "states": [{"name": "A", "clip": "k"}]})"},
    {"UnknownDefault", R"({"defaultState": "B", "states": [{"name": "A", "clip": "k"}]})"},
    {"DefaultAsNumber", R"({"defaultState": 0, "states": [{"name": "A", "clip": "k"}]})"},
    {"NoStates", R"({"states": []})"},
    {"NameAsNumber", R"({"states": [{"name": 1, "clip": "k"}]})"},
    {"UnknownStateMember", R"({"states": [{"name": "A", "clip": "k", "wehn": {}}]})"},
    {"UnknownMember", R"({"state": [], "states": [{"name": "A", "clip": "k"}]})"},
};

class ControllerTreeReadTest : public testing::TestWithParam<TreeCase> {};

// Builds two small clips by hand, since a controller takes its target paths from the clips of its
// states. "k" has a target with the default path and one at "Arm", and "j" has one at "Leg", so
// TwoClips makes both readers merge different sets of paths and assign slots to them.
TEST_P(ControllerTreeReadTest, ReadsAsTheNlohmannReaderReadsIt) {
    auto k = std::make_shared<AnimationClip>();
    k->targets.resize(2);
    k->targets[1].path = "Arm";
    auto j = std::make_shared<AnimationClip>();
    j->targets.resize(1);
    j->targets[0].path = "Leg";
    ExpectSameReading(ReadControllerBothWays(
        GetParam().text, [&](const std::string& name) -> std::shared_ptr<const AnimationClip> {
            // The same shared object on every call, which keeps the addresses in the two dumps
            // equal.
            if (name == "k") return k;
            if (name == "j") return j;
            // Stands for a clip that cannot be loaded; the nlohmann reading counts it as a
            // refusal.
            throw std::runtime_error("no clip " + name);
        }));
}

INSTANTIATE_TEST_SUITE_P(Texts, ControllerTreeReadTest, testing::ValuesIn(ControllerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Curves as scene fields hold them: a list of keys, or an object with "keys".
const TreeCase CurveCases[] = {
    {"List", R"([[0, 1], [2, 3, 0.5, "inf"]])"},
    {"Object", R"({"keys": [{"time": 0, "value": 1}], "other": 1})"},
    {"Empty", R"([])"},
    {"ObjectWithoutKeys", R"({"key": []})"},
    {"Text", R"("linear")"},
};

// Curves are also read on their own, outside a clip, so their reader gets its own table of both
// accepted shapes and of values that are neither.
class CurveTreeReadTest : public testing::TestWithParam<TreeCase> {};

// Compares the curves with their own equality instead of a dump. Only FieldError counts as a
// refusal here, so another kind of exception from the nlohmann reader fails the test.
TEST_P(CurveTreeReadTest, ReadsAsTheNlohmannReaderReadsIt) {
    const JsonDocument document{std::string(GetParam().text)};
    AnimationCurve quick;
    const bool read = ReadPlainCurve(document.Root(), quick);
    std::optional<AnimationCurve> old;
    try {
        old = CurveFromJson(ToJson(document.Root()));
    } catch (const FieldError&) {
    }
    // Must come before the comparison: it stops the test if only one reader took the text, so old
    // is never read while empty.
    ASSERT_EQ(read, old.has_value());
    if (read) {
        EXPECT_EQ(quick, *old);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, CurveTreeReadTest, testing::ValuesIn(CurveCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
