# SPDX-License-Identifier: MIT
# The folders of src/ as layers: one static library a folder, which links,
# and sees the headers of, only the layers it stands on. The sources write
# their includes from src/ ("patch/TexturePatch.h"), and src/ holds every
# folder; so each layer gets an include root of its own in the build tree
# that holds its folder alone (a link to it), and a target sees a folder
# only through the layers it links. An include that runs back up finds no
# file and fails to build.

# The target of a folder of src/: greltix_patch, greltix_authoring_levels.
function(greltix_layer_target folder out)
  string(REPLACE "/" "_" target "greltix_${folder}")
  set(${out} ${target} PARENT_SCOPE)
endfunction()

# The include root of a layer's target: a directory in the build tree.
function(greltix_layer_root target out)
  set(${out} "${PROJECT_BINARY_DIR}/layers/${target}" PARENT_SCOPE)
endfunction()

# Puts the folder src/FOLDER into ROOT under the same path, as a link; a
# copy of its headers where the file system makes no links (a copy made at
# configure time, made again when a header changes or is added).
function(greltix_layer_folder folder root)
  set(source "${PROJECT_SOURCE_DIR}/src/${folder}")
  set(place "${root}/${folder}")
  get_filename_component(parent "${place}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  if(IS_SYMLINK "${place}")
    file(READ_SYMLINK "${place}" target)
    if(target STREQUAL source)
      return()
    endif()
    # The link alone, never what it points at.
    file(REMOVE "${place}")
  elseif(EXISTS "${place}")
    # An earlier copy.
    file(REMOVE_RECURSE "${place}")
  endif()
  file(CREATE_LINK "${source}" "${place}" SYMBOLIC RESULT failed)
  if(failed)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE "${source}" "${source}/*.h")
    foreach(header ${headers})
      configure_file("${source}/${header}" "${place}/${header}" COPYONLY)
    endforeach()
  endif()
endfunction()

# greltix_add_layer(FOLDER SOURCES file... STANDS_ON folder...): the layer's
# library, which sees its own folder and those of the layers it stands on
# (their targets must exist), and shows them to whatever links it.
function(greltix_add_layer folder)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;STANDS_ON")
  greltix_layer_target("${folder}" target)
  greltix_layer_root(${target} root)
  greltix_layer_folder("${folder}" "${root}")
  add_library(${target} STATIC ${arg_SOURCES})
  target_include_directories(${target} PUBLIC "${root}")
  # A header's name in the programs (the failure report's call sites) is the
  # one it has in the source tree, not the link's.
  if(GRELTIX_HAS_MACRO_PREFIX_MAP)
    target_compile_options(${target} PUBLIC "-fmacro-prefix-map=${root}/=src/")
  endif()
  foreach(lower ${arg_STANDS_ON})
    greltix_layer_target("${lower}" lower_target)
    target_link_libraries(${target} PUBLIC ${lower_target})
  endforeach()
  set_property(TARGET ${target} PROPERTY GRELTIX_LAYER_STANDS_ON "${arg_STANDS_ON}")
endfunction()

# One CTest test a layer (tests/layers/LayerProbe.cmake): the compiler, with
# the flags of the layer's own target, compiles every header of the layer
# together with a header of each layer it stands on, and finds no header of
# any other layer. The probes are written here, at configure time; a test
# only runs the compiler, so the tests run side by side under ctest -j.
function(greltix_add_layer_probes)
  set(built ${GRELTIX_BUILT_LAYERS})
  if(WIN32)
    set(other_host posix)
  else()
    set(other_host windows)
  endif()
  # One header a layer, that any other layer may name: its first by name.
  foreach(folder ${built})
    file(GLOB headers CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/src/${folder}/*.h")
    list(SORT headers)
    list(GET headers 0 first_header_${folder})
  endforeach()
  string(TOUPPER "${CMAKE_BUILD_TYPE}" build_type)
  set(cxx_flags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${build_type}} ${CMAKE_CXX${CMAKE_CXX_STANDARD}_STANDARD_COMPILE_OPTION}")
  foreach(folder ${built})
    greltix_layer_target("${folder}" target)
    get_target_property(stands_on ${target} GRELTIX_LAYER_STANDS_ON)
    set(dir "${CMAKE_CURRENT_BINARY_DIR}/layer-probes/${target}")

    file(GLOB_RECURSE own CONFIGURE_DEPENDS RELATIVE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/src/${folder}/*.h")
    list(FILTER own EXCLUDE REGEX "/${other_host}/")
    list(SORT own)
    set(sees "// The headers ${folder} may include: all of its own, one of each layer below.\n")
    foreach(header ${own})
      string(APPEND sees "#include \"${header}\"\n")
    endforeach()
    set(allowed)
    foreach(lower ${stands_on})
      string(APPEND sees "#include \"${first_header_${lower}}\"\n")
      list(APPEND allowed ${first_header_${lower}})
    endforeach()
    file(CONFIGURE OUTPUT "${dir}/sees.cpp" CONTENT "${sees}" @ONLY)

    set(hidden)
    foreach(other ${built})
      if(other STREQUAL folder OR other IN_LIST stands_on)
        continue()
      endif()
      greltix_layer_target("${other}" other_target)
      file(CONFIGURE OUTPUT "${dir}/${other_target}.cpp"
           CONTENT "// ${folder} does not stand on ${other}.\n#include \"${first_header_${other}}\"\n" @ONLY)
      list(APPEND hidden "${other_target}.cpp=${first_header_${other}}")
    endforeach()

    file(GENERATE OUTPUT "${dir}/probe.cmake" CONTENT "set(layer [==[${folder}]==])
set(folder [==[${PROJECT_SOURCE_DIR}/src/${folder}]==])
set(compiler [==[${CMAKE_CXX_COMPILER}]==])
set(flags [==[${cxx_flags}]==])
set(options [==[$<TARGET_PROPERTY:${target},COMPILE_OPTIONS>]==])
set(definitions [==[$<TARGET_PROPERTY:${target},COMPILE_DEFINITIONS>]==])
set(include_dirs [==[$<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>]==])
set(allowed [==[${allowed}]==])
set(hidden [==[${hidden}]==])
")
    add_test(NAME "Layers.${folder}"
             COMMAND ${CMAKE_COMMAND} -D "probe_dir=${dir}" -P "${PROJECT_SOURCE_DIR}/tests/layers/LayerProbe.cmake")
  endforeach()
endfunction()
