# The libraries of the web build. Debian's packages give header-only libraries only to the
# host; their CMake packages would put all of /usr/include (the host's C library) on the
# include path. So each one's folder is linked alone into the build tree and offered under
# the target name the host build uses. The libraries with code (fmt, spdlog) are used in
# their header-only form. Nothing is downloaded.

set(_host_include /usr/include)
set(_staged ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${_staged})
foreach(folder glm fmt spdlog nlohmann CLI cereal)
  if(NOT EXISTS ${_host_include}/${folder})
    message(FATAL_ERROR "${_host_include}/${folder} is missing: run tools/bootstrap")
  endif()
  file(CREATE_LINK ${_host_include}/${folder} ${_staged}/${folder} SYMBOLIC)
endforeach()

function(tr_web_header_library target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${_staged}
    INTERFACE_INCLUDE_DIRECTORIES ${_staged} INTERFACE_COMPILE_DEFINITIONS "${ARGN}")
endfunction()

tr_web_header_library(glm::glm)
tr_web_header_library(fmt::fmt FMT_HEADER_ONLY)
tr_web_header_library(spdlog::spdlog SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
tr_web_header_library(nlohmann_json::nlohmann_json)
tr_web_header_library(CLI11::CLI11)
tr_web_header_library(cereal::cereal)
