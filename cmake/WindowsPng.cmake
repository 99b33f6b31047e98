# SPDX-License-Identifier: MIT
# libpng for the Windows build, as a static library compiled here with the
# cross compiler from Debian's sources (tools/fetch-windows-sources.sh puts
# them in build/windows-sources/libpng), over the static zlib of Debian's
# libz-mingw-w64-dev. It defines PNG::PNG, the name find_package(PNG) gives
# the Linux build, so the tool links libpng one way on both systems.

set(GRELTIX_LIBPNG_SOURCES "${PROJECT_SOURCE_DIR}/build/windows-sources/libpng"
    CACHE PATH "libpng sources for the Windows build (tools/fetch-windows-sources.sh)")
if(NOT EXISTS "${GRELTIX_LIBPNG_SOURCES}/png.h" OR NOT EXISTS "${GRELTIX_LIBPNG_SOURCES}/CMakeLists.txt")
  message(FATAL_ERROR "No libpng sources in ${GRELTIX_LIBPNG_SOURCES}: run tools/fetch-windows-sources.sh")
endif()

# The archive, not the import library: greltix-lib.exe needs no zlib1.dll.
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)

set(PNG_SHARED OFF CACHE BOOL "" FORCE)
set(PNG_STATIC ON CACHE BOOL "" FORCE)
set(PNG_EXECUTABLES OFF CACHE BOOL "" FORCE)
set(PNG_TESTS OFF CACHE BOOL "" FORCE)
set(SKIP_INSTALL_ALL ON CACHE BOOL "" FORCE)
add_subdirectory("${GRELTIX_LIBPNG_SOURCES}" "${CMAKE_BINARY_DIR}/libpng" EXCLUDE_FROM_ALL)
# Their code, not ours: its warnings do not stop the build.
set_target_properties(png_static PROPERTIES COMPILE_WARNING_AS_ERROR OFF)

add_library(greltix_png INTERFACE)
# png.h from the sources, pnglibconf.h as the build generates it.
target_include_directories(greltix_png INTERFACE "${GRELTIX_LIBPNG_SOURCES}" "${CMAKE_BINARY_DIR}/libpng")
target_link_libraries(greltix_png INTERFACE png_static ZLIB::ZLIB)
add_library(PNG::PNG ALIAS greltix_png)
