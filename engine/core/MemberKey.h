// The identity of a class member named by a member pointer (a data member or a member
// function), kept without its type so that registrations can be looked up by the member
// they were made from: `Invoke(&FadeController::FadeIn, 0.5f)` finds the operation
// registered from &FadeController::FadeIn, so a rename is one edit.
// Two keys are equal when they hold pointers of the same type that compare equal.
#pragma once

#include <cstring>
#include <type_traits>
#include <typeinfo>

namespace Engine {

class MemberKey {
public:
    MemberKey() = default;  // names no member; equal to no key but another empty one

    template <class P>
    requires std::is_member_pointer_v<P>
    static MemberKey Of(P member) {
        static_assert(sizeof(P) <= Capacity, "member pointer larger than expected");
        MemberKey key;
        key._type = &typeid(P);
        key._equal = &Equal<P>;
        std::memcpy(key._bytes, &member, sizeof(P));
        return key;
    }

    bool IsEmpty() const { return _type == nullptr; }

    bool operator==(const MemberKey& other) const {
        if (_type != other._type && (!_type || !other._type || *_type != *other._type))
            return false;
        return !_type || _equal(_bytes, other._bytes);
    }

private:
    // A member function pointer is two words in the common ABIs, a data member pointer one.
    static constexpr std::size_t Capacity = 2 * sizeof(void*);

    // Compares as the pointer type does: the bytes of equal pointers need not be equal.
    template <class P>
    static bool Equal(const unsigned char* a, const unsigned char* b) {
        P x{};
        P y{};
        std::memcpy(&x, a, sizeof(P));
        std::memcpy(&y, b, sizeof(P));
        return x == y;
    }

    const std::type_info* _type = nullptr;
    bool (*_equal)(const unsigned char*, const unsigned char*) = nullptr;
    alignas(void*) unsigned char _bytes[Capacity] = {};
};

}  // namespace Engine
