# Cross build for 64-bit Arm Linux on a Debian machine with multiarch arm64 libraries
# (tools/bootstrap --arm64). GCC by default; -DTR_CROSS_COMPILER=clang builds with clang
# --target instead, on the same GCC cross libraries.
#
#   cmake --preset arm64-release                               # GCC
#   cmake --preset arm64-release -DTR_CROSS_COMPILER=clang     # clang
#
# Binaries run on this machine through qemu-aarch64 (the build-time sound generator, test
# discovery, CTest and the tests that start the game). qemu gets no library prefix: it then
# loads the host's libc6:arm64 beside the multiarch libraries, which agree with each other.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

set(TR_CROSS_COMPILER gcc CACHE STRING "Compiler of the arm64 build: gcc or clang")
set_property(CACHE TR_CROSS_COMPILER PROPERTY STRINGS gcc clang)
# try_compile projects read this file again; they need the same choice.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TR_CROSS_COMPILER)

if(TR_CROSS_COMPILER STREQUAL "clang")
  set(CMAKE_C_COMPILER clang)
  set(CMAKE_CXX_COMPILER clang++)
  set(CMAKE_C_COMPILER_TARGET aarch64-linux-gnu)
  set(CMAKE_CXX_COMPILER_TARGET aarch64-linux-gnu)
elseif(TR_CROSS_COMPILER STREQUAL "gcc")
  set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
  set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
else()
  message(FATAL_ERROR "TR_CROSS_COMPILER is '${TR_CROSS_COMPILER}'; use gcc or clang")
endif()

# The triplet's pkg-config (from pkgconf:arm64) reads only the arm64 .pc files.
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config of the arm64 libraries")

# cereal is header-only and not multiarch: its package config sits in the host's folder.
set(cereal_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake/cereal CACHE PATH
  "cereal's package config (the host's; header-only)")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64)
