# SPDX-License-Identifier: MIT
# A version resource and an application manifest for a Windows program,
# compiled by windres (CMAKE_RC_COMPILER, set by cmake/mingw-w64.cmake).
enable_language(RC)

function(greltix_windows_resources target description)
  set(GRELTIX_RC_NAME ${target})
  set(GRELTIX_RC_DESCRIPTION "${description}")
  set(GRELTIX_RC_MANIFEST "${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest")
  set(rc_file "${CMAKE_CURRENT_BINARY_DIR}/${target}-resources.rc")
  configure_file("${PROJECT_SOURCE_DIR}/cmake/windows/manifest.xml.in" "${GRELTIX_RC_MANIFEST}" @ONLY)
  configure_file("${PROJECT_SOURCE_DIR}/cmake/windows/resources.rc.in" "${rc_file}" @ONLY)
  target_sources(${target} PRIVATE "${rc_file}")
  # windres does not see the manifest as an input of its own.
  set_property(SOURCE "${rc_file}" APPEND PROPERTY OBJECT_DEPENDS "${GRELTIX_RC_MANIFEST}")
endfunction()
