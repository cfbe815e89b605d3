// The application's version text ("0.1.0"), fixed at build time. One function, so the source
// of the version can change in one place.
#pragma once

#include <string_view>

namespace Core::Utils {

std::string_view ApplicationVersion();

}  // namespace Core::Utils
