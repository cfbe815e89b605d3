# Writes the executable's dynamic list: the symbols the platform module takes from it. The
# module is opened at run time and resolves against the executable, so the executable must
# export what the module leaves undefined, and whatever the module defines weakly too (type
# information, inline functions), so that one copy of each serves both, as before; nothing
# else. Symbols the executable lacks are ignored by the linker.
#
#   cmake -DNM=nm -DMODULE=libtangle-race-platform.so -DOUT=exports.list -P ModuleExports.cmake
execute_process(COMMAND ${NM} -D --format=posix ${MODULE}
  OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NM} could not list the symbols of ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(body "")
foreach(line IN LISTS lines)
  # posix format: NAME TYPE [VALUE SIZE]; U undefined, V/W weak, u unique.
  if(line MATCHES "^([^ @]+)(@[^ ]*)? ([UVWu])( |$)")
    string(APPEND body "  ${CMAKE_MATCH_1};\n")
  endif()
endforeach()
file(WRITE ${OUT}.new "{\n${body}};\n")
# Rewritten only when it changes, so that the executable is not relinked for nothing.
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
