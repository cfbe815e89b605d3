# WebAssembly build with Debian's emscripten (tools/bootstrap --web): emscripten's own
# toolchain file, with Node as the emulator of build-time tools (the sound generator).
#
#   cmake --preset web && cmake --build --preset web      # or tools/build-web
#
# Emscripten 3.1.6's output under Node 20 needs --no-experimental-fetch, and its tools need
# Debian's Node modules on NODE_PATH (the presets set it).

set(TR_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "emscripten's install folder")
find_program(TR_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${TR_NODE};--no-experimental-fetch" CACHE STRING
  "Runs the build's own tools (compiled to WebAssembly) on this machine")
include(${TR_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
