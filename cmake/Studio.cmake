# SPDX-License-Identifier: MIT
# What greltix-lib's studio builds on, as greltix_studio_libraries (the
# system libraries the platform's calls need are greltix_platform's):
#   - cpp-httplib: on a Linux build on the system's libraries, Debian's
#     compiled library as Debian builds it (libcpp-httplib-dev, through its
#     pkg-config file); for the Windows programs and the self-contained
#     Linux programs, the single header httplib.h of Debian's source package
#     (tools/fetch-windows-sources.sh puts it in build/windows-sources/),
#     compiled in;
#   - nlohmann-json (Debian's nlohmann-json3-dev, header-only): found as a
#     CMake package on Linux; for the cross compiler its headers alone are
#     copied into the build tree, so that /usr/include is never on its path.
# And greltix_studio_page: the C++ source that carries the page's files
# (src/authoring/studio/page/), made by cmake/EmbedFiles.cmake.

if(WIN32 OR GRELTIX_PORTABLE_LINUX)
  set(GRELTIX_HTTPLIB_SOURCES "${PROJECT_SOURCE_DIR}/build/windows-sources/cpp-httplib"
      CACHE PATH "cpp-httplib sources for the self-contained builds (tools/fetch-windows-sources.sh)")
  if(NOT EXISTS "${GRELTIX_HTTPLIB_SOURCES}/httplib.h")
    message(FATAL_ERROR "No httplib.h in ${GRELTIX_HTTPLIB_SOURCES}: run tools/fetch-windows-sources.sh")
  endif()
  add_library(greltix_httplib INTERFACE)
  # Their code, not ours: a system directory, whose warnings are not ours to fix.
  target_include_directories(greltix_httplib SYSTEM INTERFACE "${GRELTIX_HTTPLIB_SOURCES}")
  if(WIN32)
    target_link_libraries(greltix_httplib INTERFACE ws2_32)
  else()
    find_package(Threads REQUIRED)
    target_link_libraries(greltix_httplib INTERFACE Threads::Threads)
  endif()
else()
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(GRELTIX_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
  add_library(greltix_httplib INTERFACE)
  target_link_libraries(greltix_httplib INTERFACE PkgConfig::GRELTIX_HTTPLIB)
endif()

if(WIN32)
  find_path(GRELTIX_NLOHMANN_INCLUDE nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH NO_DEFAULT_PATH
            DOC "The directory that holds nlohmann/json.hpp (nlohmann-json3-dev)")
  if(NOT GRELTIX_NLOHMANN_INCLUDE)
    message(FATAL_ERROR "No nlohmann/json.hpp: install nlohmann-json3-dev")
  endif()
  set(nlohmann_copy "${CMAKE_BINARY_DIR}/nlohmann-json/include")
  file(COPY "${GRELTIX_NLOHMANN_INCLUDE}/nlohmann" DESTINATION "${nlohmann_copy}")
  add_library(greltix_json INTERFACE)
  target_include_directories(greltix_json SYSTEM INTERFACE "${nlohmann_copy}")
else()
  find_package(nlohmann_json 3 REQUIRED)
  add_library(greltix_json INTERFACE)
  target_link_libraries(greltix_json INTERFACE nlohmann_json::nlohmann_json)
endif()

set(greltix_studio_libraries greltix_httplib greltix_json)

set(page_folder "${PROJECT_SOURCE_DIR}/src/authoring/studio/page")
file(GLOB page_files CONFIGURE_DEPENDS RELATIVE "${page_folder}" "${page_folder}/*")
list(SORT page_files)
list(TRANSFORM page_files PREPEND "${page_folder}/" OUTPUT_VARIABLE page_paths)
# One argument for the script: the names joined by "|".
list(JOIN page_files "|" page_names)
set(greltix_studio_page "${CMAKE_BINARY_DIR}/generated/StudioAssets.cpp")
add_custom_command(
  OUTPUT "${greltix_studio_page}"
  COMMAND "${CMAKE_COMMAND}" "-DOUTPUT=${greltix_studio_page}" "-DBASE=${page_folder}" "-DFILES=${page_names}"
          -P "${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake"
  DEPENDS ${page_paths} "${PROJECT_SOURCE_DIR}/cmake/EmbedFiles.cmake"
  COMMENT "Building the studio's page into the program"
  VERBATIM)
