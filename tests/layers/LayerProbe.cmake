# SPDX-License-Identifier: MIT
# The layer rule of the build, for one layer (cmake/Layers.cmake writes the
# probes): compiled with the flags of the layer's own target,
#   - every header of the layer, with a header of each layer it stands on,
#     compiles: the layer sees what it may, and none of its headers reaches
#     into a layer above it (even one only the layers above include);
#   - a header of any other layer is not found: an include that runs back
#     up fails to build, and fails for that reason alone;
#   - no source of the layer names a header by a relative path, which would
#     go round the include roots.
# cmake -D probe_dir=DIR -P LayerProbe.cmake

include("${probe_dir}/probe.cmake")

separate_arguments(flags UNIX_COMMAND "${flags}")
list(TRANSFORM definitions PREPEND "-D")
list(TRANSFORM include_dirs PREPEND "-I")
set(compile "${compiler}" ${flags} ${options} ${definitions} ${include_dirs} -fsyntax-only)

set(failures 0)
macro(fail text)
  message(SEND_ERROR "${text}")
  math(EXPR failures "${failures} + 1")
endmacro()

execute_process(COMMAND ${compile} "${probe_dir}/sees.cpp" RESULT_VARIABLE status OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(status EQUAL 0)
  message(STATUS "${layer}: its headers compile, and it sees ${allowed}")
else()
  fail("${layer}: its headers, with one of each layer below, do not compile (${status}):\n${said}")
endif()

foreach(probe ${hidden})
  string(REPLACE "=" ";" probe "${probe}")
  list(GET probe 0 source)
  list(GET probe 1 header)
  execute_process(COMMAND ${compile} "${probe_dir}/${source}" RESULT_VARIABLE status OUTPUT_VARIABLE said
                  ERROR_VARIABLE said)
  string(FIND "${said}" "${header}" named)
  if(status EQUAL 0)
    fail("${layer} sees ${header}, of a layer it does not stand on")
  elseif(named EQUAL -1 OR NOT said MATCHES "No such file or directory|file not found")
    fail("${layer}: including ${header} fails, but not because it is not found:\n${said}")
  else()
    message(STATUS "${layer} does not see ${header}")
  endif()
endforeach()

file(GLOB_RECURSE sources "${folder}/*.h" "${folder}/*.cpp")
foreach(source ${sources})
  file(STRINGS "${source}" relative REGEX "^[ \t]*#[ \t]*include[ \t]*\"\\.\\.?/")
  if(relative)
    fail("${source} names a header by a relative path: ${relative}")
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${layer}: ${failures} failure(s) of the layer rule")
endif()
