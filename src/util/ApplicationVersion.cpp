#include "src/util/ApplicationVersion.h"

namespace Core::Utils {

// TR_VERSION is the project version, defined for every target by the engine's build.
std::string_view ApplicationVersion() {
    return TR_VERSION;
}

}  // namespace Core::Utils
