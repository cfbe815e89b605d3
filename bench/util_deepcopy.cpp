// Deep copy of a record holding 10,000 elements: through the binary archive and through the
// JSON text.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "src/util/ExtensionDeepCopy.h"
#include "src/util/ExtensionSerializableDeepCopy.h"

namespace {

// Compares two routes for deep copying one record, each iteration making and destroying a full
// copy of a source built before the loop. Both structs list their fields twice, in serialize for
// the binary archive and in the macro for JSON; a new field has to be added to both lists, or one
// route will not carry it.
struct Element {
    int id = 0;
    float x = 0.0f;
    float y = 0.0f;
    bool active = false;
    template <class Archive>
    void serialize(Archive& archive) {
        archive(id, x, y, active);
    }
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(Element, id, x, y, active)
};

struct Record {
    std::string name;
    std::vector<Element> elements;
    template <class Archive>
    void serialize(Archive& archive) {
        archive(name, elements);
    }
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(Record, name, elements)
};

constexpr int ElementCount = 10'000;

Record MakeRecord() {
    Record r{"bench", {}};
    r.elements.reserve(ElementCount);
    // Element 3 is {3, 0.75, -1.5, true}. Steps of a quarter and a half are exact in a float over
    // this range.
    for (int i = 0; i < ElementCount; ++i)
        r.elements.push_back({i, i * 0.25f, -i * 0.5f, i % 3 == 0});
    return r;
}

void BM_DeepCopyBinary(benchmark::State& state) {
    const Record source = MakeRecord();
    for (auto _ : state) {
        Record copy = Core::Utils::ExtensionDeepCopy::DeepCopy(source);
        // Using the copy's data pointer keeps the compiler from dropping the copy as unused.
        benchmark::DoNotOptimize(copy.elements.data());
    }
    // Makes the reported rate elements per second: every iteration counts as 10,000 items.
    state.SetItemsProcessed(state.iterations() * ElementCount);
}

void BM_DeepCopyJson(benchmark::State& state) {
    const Record source = MakeRecord();
    for (auto _ : state) {
        Record copy = Core::Utils::ExtensionSerializableDeepCopy::SerializableDeepCopy(source);
        benchmark::DoNotOptimize(copy.elements.data());
    }
    state.SetItemsProcessed(state.iterations() * ElementCount);
}

}  // namespace

BENCHMARK(BM_DeepCopyBinary)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DeepCopyJson)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
