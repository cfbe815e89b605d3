/*
 * Checks how JSON objects are read into C++ records whose fields are described by template
 * specialisations. Stop and Mark are such records, and Route is a behaviour registered under a
 * type name that holds them. Most tests put a snippet of JSON fields into a small scene text, load
 * it through SceneLoader and look at the resulting Route or at the error message. The last test
 * calls the codec directly, with a reader that resolves no objects, to see what a failed read
 * leaves behind.
 */
#include <gtest/gtest.h>

#include "engine/io/SceneLoader.h"
#include "engine/reflect/RecordCodec.h"
#include "engine/reflect/TypeRegistry.h"
#include "support/WorldFixture.h"

using namespace Engine;

namespace {

enum class Shape { Round, Square };

struct Mark {
    float x = 0.0f;
    float y = 0.0f;
};

// A record with private fields, an enumeration, a nested record, a list and a link.
class Stop {
public:
    const std::string& Name() const { return name; }
    int Count() const { return count; }
    Shape GetShape() const { return shape; }
    const Mark& GetMark() const { return mark; }
    const std::vector<float>& Times() const { return times; }
    SceneObject* Target() const { return target.TryGet(); }
    bool Flag() const { return flag; }

private:
    // Describe takes pointers to the private members below, which only a friend may do.
    friend struct Engine::RecordFields<Stop>;
    // Most defaults differ from zero or empty, so a field that was reset instead of left alone
    // shows up in the tests.
    std::string name = "unnamed";
    int count = 7;
    Shape shape = Shape::Round;
    Mark mark;
    std::vector<float> times;
    Link<SceneObject> target;
    bool flag = true;
};

class Route : public Behaviour {
public:
    std::vector<Stop> stops;
    Stop single;
};

}  // namespace

// A specialisation of an Engine template cannot stand inside the unnamed namespace, so that is
// closed above and reopened below. The order of the entries is the order in which the error for an
// unknown value lists the names.
template <>
struct Engine::EnumNames<Shape> {
    static constexpr std::pair<Shape, const char*> values[] = {{Shape::Round, "Round"},
                                                               {Shape::Square, "Square"}};
};

template <>
struct Engine::RecordFields<Mark> {
    static void Describe(RecordLayout<Mark>& layout) {
        layout.Field("x", &Mark::x).Field("y", &Mark::y);
    }
};

template <>
struct Engine::RecordFields<Stop> {
    // The order of these calls is the order of the "known:" list in the error for an unknown
    // field, which the UnknownField case spells out.
    static void Describe(RecordLayout<Stop>& layout) {
        layout.Field("name", &Stop::name)
            .Field("count", &Stop::count)
            .Field("shape", &Stop::shape)
            .Field("mark", &Stop::mark)
            .Field("times", &Stop::times)
            .Field("target", &Stop::target)
            .Field("flag", &Stop::flag);
    }
};

// Checked at compile time: describing its fields is what makes a type a record, and Route, which
// is registered instead, does not count as one.
static_assert(DescribedRecord<Stop>);
static_assert(!DescribedRecord<Route>, "only records that describe their fields are read");

namespace {

class RecordCodecTest : public TestSupport::WorldFixture {
protected:
    static void SetUpTestSuite() {
        // GoogleTest runs this once for each suite, and BrokenRecordTest inherits it, while the
        // registry lives on between suites. The check keeps Route from being registered twice.
        if (TypeRegistry::Instance().Find("Test.Route")) return;
        TypeRegistry::Instance()
            .Register<Route>("Test.Route")
            .Field("stops", &Route::stops)
            .Field("single", &Route::single);
    }
    // `routeFields` is pasted in after a comma, so it must hold at least one "key": value pair.
    // "Gate" is there as a target for links.
    Route& Load(const std::string& routeFields) {
        const std::string text = R"({"objects": [{"name": "Gate"}, {"name": "Map", "components": [
                                     {"type": "Test.Route", )" +
                                 routeFields + "}]}]}";
        Scene& scene = world.ActivateScene(SceneLoader::StageText(world, text, "route.json"));
        // Needs no null check for a refused text, because the loader throws before this line is
        // reached.
        return *scene.Find("Map")->GetComponent<Route>();
    }
};

TEST_F(RecordCodecTest, ListsOfRecordsReadEveryKindOfFieldAndKeepTheDefaultsLeftOut) {
    // Item 0 sets every field of Stop, item 1 none, and `single` just one, which covers full,
    // empty and partial records.
    Route& route = Load(R"("stops": [
        {"name": "North", "count": 3, "shape": "Square", "mark": {"y": 2.5},
         "times": [1, 2.5], "target": {"ref": "Gate"}, "flag": false},
        {}],
        "single": {"count": 12})");
    ASSERT_EQ(route.stops.size(), 2u);
    const Stop& north = route.stops[0];
    EXPECT_EQ(north.Name(), "North");
    EXPECT_EQ(north.Count(), 3);
    EXPECT_EQ(north.GetShape(), Shape::Square);
    EXPECT_EQ(north.GetMark().x, 0.0f);  // left out of the nested record
    EXPECT_EQ(north.GetMark().y, 2.5f);
    EXPECT_EQ(north.Times(), (std::vector<float>{1.0f, 2.5f}));
    // The link is written as a name and must lead to the very object in the world.
    EXPECT_EQ(north.Target(), world.FindObject("Gate"));
    EXPECT_FALSE(north.Flag());
    const Stop& empty = route.stops[1];  // an empty object is a default record
    EXPECT_EQ(empty.Name(), "unnamed");
    EXPECT_EQ(empty.Count(), 7);
    EXPECT_TRUE(empty.Flag());
    EXPECT_EQ(empty.Target(), nullptr);
    EXPECT_EQ(route.single.Count(), 12);
    EXPECT_EQ(route.single.Name(), "unnamed");
}

struct BrokenRecord {
    const char* name;
    const char* fields;
    const char* message;  // part of the loader's message after the field's place
};
// Printed by name, so test names are the same on every processor.
void PrintTo(const BrokenRecord& c, std::ostream* os) {
    *os << c.name;
}

class BrokenRecordTest : public RecordCodecTest,
                         public testing::WithParamInterface<BrokenRecord> {};

// The message has to name the file, object and component, and then the path down to the faulty
// field.
TEST_P(BrokenRecordTest, IsRefusedWithTheItemAndFieldAtFault) {
    const BrokenRecord& c = GetParam();
    try {
        Load(c.fields);
        // Reached only if the load succeeds; FAIL records the failure and returns, and the handler
        // below is not involved.
        FAIL() << "loaded";
    } catch (const SceneLoadError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("route.json: object 'Map', component Test.Route"), std::string::npos)
            << what;
        EXPECT_NE(what.find(c.message), std::string::npos) << what;
    }
    EXPECT_EQ(world.FindObject("Map"), nullptr);  // nothing of the file is loaded
}

// Items are counted from 0: in NotAnObject the empty object is a valid item 0, so the 4 is
// reported as item 1. MissingLinkTarget compares only the place of the error and leaves the
// wording after it open.
const BrokenRecord BrokenRecords[] = {
    {"NotAnObject", R"("stops": [{}, 4])",
     "field \"stops\": item 1: expected an object of fields, got a whole number"},
    {"UnknownField", R"("stops": [{"colour": 1}])",
     "item 0: unknown field \"colour\" (known: name, count, shape, mark, times, target, flag)"},
    {"WrongKind", R"("single": {"count": "many"})",
     "field \"single\": field \"count\": expected a whole number, got a text"},
    {"UnknownEnumName", R"("stops": [{"shape": "Oval"}])",
     "item 0: field \"shape\": unknown value \"Oval\" (known: Round, Square)"},
    {"InNestedRecord", R"("stops": [{"mark": {"z": 1}}])",
     "item 0: field \"mark\": unknown field \"z\" (known: x, y)"},
    {"MissingLinkTarget", R"("stops": [{"target": {"ref": "Nowhere"}}])",
     "item 0: field \"target\": "},
};

INSTANTIATE_TEST_SUITE_P(Table, BrokenRecordTest, testing::ValuesIn(BrokenRecords),
                         [](const testing::TestParamInfo<BrokenRecord>& info) {
                             // Used unchanged as the test name, so names in the table must be
                             // unique and made of letters, digits or underscores.
                             return info.param.name;
                         });

// A reader that knows no objects: enough for records without links.
struct NoObjects : FieldReader {
    // Throws the reader's own error type, so a link in a record would fail like any other bad
    // field.
    SceneObject& ResolveObject(std::string_view path) override {
        throw FieldError("no object " + std::string(path));
    }
};

TEST(RecordCodec, AFailedReadLeavesTheRecordAsItWas) {
    NoObjects reader;
    Stop stop;
    // A first good read gives the record values that differ from its defaults, so "left as it was"
    // can be told from "reset".
    FieldCodec<Stop>::Read(nlohmann::json::parse(R"({"name": "Kept", "count": 2})"), stop, reader);
    ASSERT_EQ(stop.Name(), "Kept");
    // "count" is read before "shape" fails (keys are read in name order).
    EXPECT_THROW(
        FieldCodec<Stop>::Read(nlohmann::json::parse(R"({"count": 9, "shape": 1})"), stop, reader),
        FieldError);
    // Still 2, although the 9 had already been read when "shape" turned out to be a number: a
    // record takes over its new values only once all of them have been read.
    EXPECT_EQ(stop.Count(), 2);
    EXPECT_EQ(stop.Name(), "Kept");
}

}  // namespace
