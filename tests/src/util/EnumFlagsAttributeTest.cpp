// Facts about the flag-enumeration marker, checked when this file compiles.
#include "src/util/EnumFlagsAttribute.h"

namespace {

enum class Lanes : unsigned { None = 0, Left = 1, Middle = 2, Right = 4 };
enum class Plain { A = 1, B = 2 };

}  // namespace

// A specialisation has to be declared in a namespace enclosing the primary template, so the
// unnamed namespace is closed around it. It must also precede the first use of EnumFlags with
// Lanes.
template <>
struct EnumFlagsAttribute<Lanes> : std::true_type {};

namespace {

template <class E>
concept Combinable = requires(E a, E b) {
    a | b;
};

static_assert(EnumFlags<Lanes>);
static_assert(!EnumFlags<Plain>, "only marked enumerations are flags");
static_assert(!Combinable<Plain>, "unmarked enumerations get no bitwise operators");
static_assert((Lanes::Left | Lanes::Right) == static_cast<Lanes>(5));
static_assert(HasFlag(Lanes::Left | Lanes::Right, Lanes::Right));
// HasFlag wants all the asked bits: 5 & 6 is 4, not 6, so one match out of two fails.
static_assert(!HasFlag(Lanes::Left | Lanes::Right, Lanes::Middle | Lanes::Right));
static_assert(((Lanes::Left | Lanes::Middle) & ~Lanes::Left) == Lanes::Middle);
// Step by step the value goes 0, 2, 6, 4.
static_assert([] {
    Lanes l = Lanes::None;
    l |= Lanes::Middle;
    l ^= Lanes::Right;
    l &= Lanes::Right;
    return l == Lanes::Right;
}());

}  // namespace
