/*
 * Checks two ways of copying a value so that later changes to the copy leave the source alone.
 * DeepCopy goes through a type's serialize method and keeps the links between parts, while
 * SerializableDeepCopy carries only what the type's JSON form names. The tests change the copy
 * after comparing it and then look at the source again, since equal contents alone would not
 * reveal shared storage.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/util/ExtensionDeepCopy.h"
#include "src/util/ExtensionSerializableDeepCopy.h"
#include "src/util/JsonUtilitySerializer.h"

namespace {

using Core::Utils::ExtensionDeepCopy;
using Core::Utils::ExtensionSerializableDeepCopy;

struct Part {
    int value = 0;
    template <class Archive>
    void serialize(Archive& archive) {
        archive(value);
    }
};

// Two links to one part, a list, and a part that is absent.
struct Graph {
    std::string name;
    std::vector<int> list;
    std::shared_ptr<Part> left;
    std::shared_ptr<Part> right;
    std::shared_ptr<Part> absent;
    template <class Archive>
    void serialize(Archive& archive) {
        archive(name, list, left, right, absent);
    }
};

struct Opaque {
    int value = 0;
};
// The requires expression turns a rejected call into false instead of a compile error, which lets
// the refusal of Opaque be asserted below.
template <class T>
concept DeepCopyAccepts = requires(const T& t) {
    ExtensionDeepCopy::DeepCopy(t);
};

static_assert(DeepCopyAccepts<Graph>);
static_assert(DeepCopyAccepts<std::vector<int>>);
static_assert(!DeepCopyAccepts<Opaque>, "a type without serialisation is refused");

TEST(DeepCopy, CopiesTheWholeGraphAndKeepsSharedPartsShared) {
    Graph source{"graph", {1, 2, 3}, std::make_shared<Part>(Part{5}), nullptr, nullptr};
    // Both links must come from the same shared_ptr. A second make_shared with value 5 would
    // compare equal by value but leave nothing shared to preserve.
    source.right = source.left;

    Graph copy = ExtensionDeepCopy::DeepCopy(source);
    EXPECT_EQ(copy.name, "graph");
    EXPECT_EQ(copy.list, (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(copy.left);
    EXPECT_EQ(copy.left->value, 5);
    EXPECT_EQ(copy.left, copy.right) << "one shared part in the copy";
    EXPECT_NE(copy.left, source.left) << "the copy has a part of its own";
    EXPECT_EQ(copy.absent, nullptr);

    copy.list.push_back(4);
    copy.list[0] = 100;
    // Written through right and read back through left: the copy's part shows 9 on both links
    // while the source's part stays at 5.
    copy.right->value = 9;
    EXPECT_EQ(source.list, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(source.left->value, 5);
    EXPECT_EQ(copy.left->value, 9);
}

// The wrapper refers to the caller's list, so a copy that merely kept that reference would push
// the 3 into the original. The source staying at two entries proves the copied wrapper has
// separate storage.
TEST(DeepCopy, WrappedListGetsAListOfItsOwn) {
    std::vector<int> list{1, 2};
    const Core::Utils::JsonUtilitySerializer<int> wrapper(list);
    const auto copy = ExtensionDeepCopy::DeepCopy(wrapper);
    copy.ToList().push_back(3);
    EXPECT_EQ(list, (std::vector<int>{1, 2}));
    EXPECT_EQ(copy.ToList(), (std::vector<int>{1, 2, 3}));
}

struct Settings {
    std::string name;
    std::vector<int> list;
    int cache = 0;  // not part of the JSON form
    NLOHMANN_DEFINE_TYPE_INTRUSIVE(Settings, name, list)
};

// The source's cache of 42 is not named in the JSON macro, so it never reaches the copy, which
// starts from a default-made Settings with cache 0.
TEST(SerializableDeepCopy, CopiesWhatTheJsonFormHolds) {
    const Settings source{"s", {1, 2, 3}, 42};
    Settings copy = ExtensionSerializableDeepCopy::SerializableDeepCopy(source);
    EXPECT_EQ(copy.name, "s");
    EXPECT_EQ(copy.list, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(copy.cache, 0) << "fields outside the JSON form come back at their default";

    copy.list[1] = 7;
    EXPECT_EQ(source.list, (std::vector<int>{1, 2, 3}));
}

}  // namespace
