# `make package` (cpack -G DEB): velmora_<version>-1_amd64.deb from the installed files, with
# what Debian's policy asks of a binary package that the install rules do not give by
# themselves: a copyright file and a changelog under usr/share/doc/velmora, stripped programs
# (CPACK_STRIP_FILES), and dependencies worked out by dpkg-shlibdeps. The package installs under
# /usr, so the build that makes it is configured with CMAKE_INSTALL_PREFIX=/usr: the library
# folder (the image module's) is then Debian's multiarch one, e.g. lib/x86_64-linux-gnu.

# Whoever builds a package for others names themselves here:
#   cmake -DVELMORA_DEB_MAINTAINER="Name <address>" ...
set(VELMORA_DEB_MAINTAINER "Velmora developers <velmora@example.org>" CACHE STRING
    "Maintainer (name and address) written into the .deb and its changelog")
set(VELMORA_DEB_REVISION 1)
set(velmora_doc ${CMAKE_INSTALL_DATADIR}/doc/velmora)

# The copyright file in Debian's machine-readable form, its licence text taken from LICENSE so
# the two cannot differ: each line indented by one space, an empty line written " .".
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE license_lines)
list(POP_FRONT license_lines license_title)
set(license_body "")
set(license_holder "")
foreach(line IN LISTS license_lines)
  if(line MATCHES "^Copyright \\(c\\) (.*)$")
    set(license_holder ${CMAKE_MATCH_1})
  endif()
  if(line STREQUAL "")
    string(APPEND license_body "\n .")
  else()
    string(APPEND license_body "\n ${line}")
  endif()
endforeach()
if(NOT license_title STREQUAL "MIT License" OR license_holder STREQUAL "")
  message(FATAL_ERROR "LICENSE no longer reads as an MIT licence with a copyright line: update packaging/")
endif()
string(REGEX REPLACE "^\n \\.((\n \\.)*)" "" license_body "${license_body}") # leading empty lines
file(WRITE ${CMAKE_BINARY_DIR}/packaging/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Velmora

Files: *
Copyright: ${license_holder}
License: MIT

License: MIT${license_body}
")

# The changelog of the one release, compressed as the manual pages are.
execute_process(COMMAND date -u -R -d "${VELMORA_RELEASE_DATE} 12:00"
  OUTPUT_VARIABLE release_time OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
file(WRITE ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
"velmora (${PROJECT_VERSION}-${VELMORA_DEB_REVISION}) unstable; urgency=medium

  * Velmora ${PROJECT_VERSION}, packaged by `make package`.

 -- ${VELMORA_DEB_MAINTAINER}  ${release_time}
")
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
  COMMAND gzip -9n -c changelog.Debian > changelog.Debian.gz
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/packaging)
add_custom_target(velmora-deb-changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.Debian.gz
  DESTINATION ${velmora_doc})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmora)
set(CPACK_PACKAGE_VENDOR "the Velmora developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${VELMORA_DEB_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # velmora_<version>-<revision>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_RELEASE ${VELMORA_DEB_REVISION})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VELMORA_DEB_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# No homepage: CPack leaves the field out when this is empty.
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "terrain height map viewer with relief shading and profiles")
# The body under the summary line; CPack indents it and marks the empty line as Debian wants.
set(CPACK_PACKAGE_DESCRIPTION "Velmora opens a terrain height map (Terragen .ter, SRTM .hgt, ESRI ASCII grid,
TIFF, PNG, PGM, Windows bitmap, 8-bit, 16-bit or float raw) and shows it with
relief shading and a water tint below an adjustable level. A line laid across
the map with the mouse or typed in gives the height profile under it, with a
movable marker and readouts in terrain units.

velmora-render draws the same map, slope graph and readouts without a window,
writes the profile as CSV, and makes thumbnails of height maps for file
managers.")
include(CPack)
