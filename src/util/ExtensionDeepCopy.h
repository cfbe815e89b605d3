// Deep copy of a whole object graph through cereal's binary archive, in memory. Whatever the
// graph reaches is copied; parts shared through std::shared_ptr stay shared in the copy (one
// new part for each shared original). Nothing is kept between calls.
//
// A type is copyable when cereal can both save and load it in a binary archive (a serialize
// function, or save/load pairs) and can be default-constructed; otherwise the call is refused
// when the code is compiled. Raw pointers are refused too, by cereal's own compile-time check:
// it copies only owned or shared parts. Polymorphic parts need cereal's CEREAL_REGISTER_TYPE
// as usual. Errors of the archive (cereal::Exception) are passed on unchanged.
#pragma once

#include <cereal/archives/binary.hpp>
#include <cereal/types/array.hpp>
#include <cereal/types/deque.hpp>
#include <cereal/types/list.hpp>
#include <cereal/types/map.hpp>
#include <cereal/types/memory.hpp>
#include <cereal/types/optional.hpp>
#include <cereal/types/set.hpp>
#include <cereal/types/string.hpp>
#include <cereal/types/tuple.hpp>
#include <cereal/types/unordered_map.hpp>
#include <cereal/types/utility.hpp>
#include <cereal/types/vector.hpp>

#include <sstream>
#include <type_traits>

namespace Core::Utils {

// Types cereal can write to and read back from its binary archive. Containers pass this test
// on their own; an element type that cannot be serialised then fails inside cereal, also at
// compile time.
template <class T>
concept BinarySerializable =
    cereal::traits::is_output_serializable<T, cereal::BinaryOutputArchive>::value &&
    cereal::traits::is_input_serializable<T, cereal::BinaryInputArchive>::value;

class ExtensionDeepCopy {
public:
    ExtensionDeepCopy() = delete;

    // A new, independent copy of `src` and everything it reaches.
    template <BinarySerializable T>
    requires std::is_default_constructible_v<T>
    static T DeepCopy(const T& src) {
        std::stringstream stream(std::ios::in | std::ios::out | std::ios::binary);
        {
            cereal::BinaryOutputArchive out(stream);
            out(src);
        }
        T copy{};
        {
            cereal::BinaryInputArchive in(stream);
            in(copy);
        }
        return copy;
    }
};

}  // namespace Core::Utils
