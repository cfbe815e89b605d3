/*
 * Takes a strength and drops it, as the body is empty.
 */
#include "src/util/Vibrator.h"

namespace Core::Utils {

void Vibrator::Play(Type) {}

}  // namespace Core::Utils
