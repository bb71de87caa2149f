# What cmake --install puts where (GNU folders under the prefix):
#
#   component dev   the libraries (lib/), their headers (include/reef/, in the folders
#                   the tree has), the CMake package (lib/cmake/Reef) with the replay
#                   tests' function and its program (libexec/reef), reef.pc, and in
#                   share/doc/libreef-dev the API reference (html/), the copyright file,
#                   the changelog and the notices of what others wrote (licenses/)
#   component game  bin/reefdiver, its data (share/reefdiver), its icons, launcher entry,
#                   AppStream metainfo, manual page, and in share/doc/reefdiver the
#                   copyright file, the changelog and the notices
#
# and a Debian package of each (cpack -G DEB in the build folder): libreef-dev and,
# when the game is built, reefdiver.
include(CMakePackageConfigHelpers)

# --- The libraries ------------------------------------------------------------

get_property(reef_libraries GLOBAL PROPERTY REEF_LIBRARIES)
install(TARGETS ${reef_libraries} EXPORT ReefTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT dev
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT game NAMELINK_COMPONENT dev
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)

foreach(header name IN ZIP_LISTS REEF_PUBLIC_HEADERS REEF_PUBLIC_HEADER_NAMES)
  get_filename_component(folder ${name} DIRECTORY)
  install(FILES ${header} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/reef/${folder} COMPONENT dev)
endforeach()

set(reef_cmake_dir ${CMAKE_INSTALL_LIBDIR}/cmake/Reef)
if(BUILD_SHARED_LIBS)
  set(REEF_STATIC FALSE)
else()
  set(REEF_STATIC TRUE)
endif()
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/ReefConfig.cmake.in
  ${PROJECT_BINARY_DIR}/package/ReefConfig.cmake INSTALL_DESTINATION ${reef_cmake_dir})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/ReefConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
# The replay tests' comparing program, a tool rather than a command: in libexec.
if(TARGET reef_replay)
  install(TARGETS reef_replay EXPORT ReefTargets RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/reef COMPONENT dev)
endif()
install(EXPORT ReefTargets NAMESPACE reef:: FILE ReefTargets.cmake DESTINATION ${reef_cmake_dir} COMPONENT dev)
install(FILES ${PROJECT_BINARY_DIR}/package/ReefConfig.cmake ${PROJECT_BINARY_DIR}/package/ReefConfigVersion.cmake
  ${CMAKE_CURRENT_LIST_DIR}/ReefReplay.cmake
  DESTINATION ${reef_cmake_dir} COMPONENT dev)

# reef.pc finds its prefix from where it lies, so the install can move. It names the
# system libraries under Reef by their link flags rather than requiring their packages:
# pkg-config hands out the Cflags of every package required, privately or not, and
# FluidSynth's (GLib's include folders, -D_XOPEN_SOURCE=600) must not reach a program's
# compiles. Static libraries need the system libraries on every link, so their flags
# are in Libs, and `pkg-config --libs reef` and `pkg-config --static --libs reef` both
# link; shared ones carry them, so only --static asks for them. (A link against the
# system libraries' own static archives takes their packages' flags as well.)
file(RELATIVE_PATH REEF_PC_PREFIX_FROM_PCFILEDIR ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" REEF_PC_PREFIX_FROM_PCFILEDIR "${REEF_PC_PREFIX_FROM_PCFILEDIR}")
pkg_check_modules(REEF_LIBPNG QUIET libpng)
if(NOT REEF_LIBPNG_FOUND)
  set(REEF_LIBPNG_LDFLAGS -lpng)
endif()
# The system libraries' link flags on one line, without the compiler's own library
# folders, which go without saying.
set(reef_pc_system_libs "")
foreach(module REEF_SDL2 REEF_FREETYPE REEF_FLUIDSYNTH REEF_LIBPNG)
  foreach(flag ${${module}_LDFLAGS})
    string(REGEX REPLACE "^-L" "" folder "${flag}")
    if(NOT (flag MATCHES "^-L" AND folder IN_LIST CMAKE_CXX_IMPLICIT_LINK_DIRECTORIES))
      list(APPEND reef_pc_system_libs "${flag}")
    endif()
  endforeach()
endforeach()
list(APPEND reef_pc_system_libs ${CMAKE_THREAD_LIBS_INIT})
list(JOIN reef_pc_system_libs " " reef_pc_system_libs)
if(REEF_STATIC)
  set(REEF_PC_LIBS " ${reef_pc_system_libs}")
  set(REEF_PC_LIBS_PRIVATE "")
else()
  set(REEF_PC_LIBS "")
  set(REEF_PC_LIBS_PRIVATE "Libs.private: ${reef_pc_system_libs}")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/reef.pc.in ${PROJECT_BINARY_DIR}/package/reef.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/reef.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT dev)

# --- What every package carries beside its files --------------------------------
#
# Each package's documents go to share/doc/<its Debian name>, as Debian keeps them:
# the copyright file (the zlib licence, and what a program on the package links),
# the changelog, and licenses/, the notices of everything the game, the library and
# the browser page use from others (licenses/README.md says which is which).
set(REEF_CHANGELOG_GZ ${PROJECT_BINARY_DIR}/package/changelog.gz)
# gzip -n leaves the name and time out, so every build writes the same bytes.
add_custom_command(OUTPUT ${REEF_CHANGELOG_GZ}
  COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/desktop/changelog > ${REEF_CHANGELOG_GZ}
  DEPENDS ${PROJECT_SOURCE_DIR}/desktop/changelog)
add_custom_target(reef_package_files ALL DEPENDS ${REEF_CHANGELOG_GZ})

function(reef_install_package_documents component package copyright)
  set(folder ${CMAKE_INSTALL_DATADIR}/doc/${package})
  install(FILES ${copyright} DESTINATION ${folder} RENAME copyright COMPONENT ${component})
  install(FILES ${REEF_CHANGELOG_GZ} DESTINATION ${folder} COMPONENT ${component})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/licenses/ DESTINATION ${folder}/licenses COMPONENT ${component})
endfunction()

reef_install_package_documents(dev libreef-dev ${CMAKE_CURRENT_LIST_DIR}/libreef-dev.copyright)

# The API reference, which every build writes when Doxygen is there (the docs target).
if(TARGET docs)
  install(DIRECTORY ${REEF_DOCS_OUTPUT}/html DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/libreef-dev COMPONENT dev)
else()
  message(STATUS "Doxygen was not found: the API reference is neither built nor installed")
endif()

# --- The game -----------------------------------------------------------------

if(REEF_GAME)
  install(TARGETS reefdiver RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT game)
  if(BUILD_SHARED_LIBS)
    file(RELATIVE_PATH reef_bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
    set_target_properties(reefdiver PROPERTIES INSTALL_RPATH "$ORIGIN/${reef_bin_to_lib}")
  endif()
  # The game looks for its data at ../share/reefdiver from its own folder (app/main.cpp).
  install(DIRECTORY ${REEF_DATA_DIR}/Graphics ${REEF_DATA_DIR}/Sounds
    DESTINATION ${CMAKE_INSTALL_DATADIR}/reefdiver COMPONENT game)
  install(DIRECTORY ${REEF_DATA_DIR}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons COMPONENT game)
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/reefdiver.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
  install(FILES ${PROJECT_SOURCE_DIR}/desktop/io.github.reefdiver.ReefDiver.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
  install(FILES ${REEF_MANUAL_GZ} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6 COMPONENT game)
  reef_install_package_documents(game reefdiver ${PROJECT_SOURCE_DIR}/desktop/copyright)
endif()

# --- The Debian packages ---------------------------------------------------------
#
# cpack -G DEB in the build folder writes into packages/ one package a component, each
# stripped (DebianPackages.cmake finishes them). Configure the build with
# -DCMAKE_INSTALL_PREFIX=/usr for them, so the libraries go where Debian keeps them
# (/usr/lib/<architecture>).
#
#   libreef-dev_VERSION_ARCH.deb  the dev component: what a program on the library is
#                                 built with. Debian names a library's development
#                                 package lib<name>-dev (the libraries are libreef_*),
#                                 in the libdevel section. It depends on the -dev
#                                 packages of what the static libraries link, and on
#                                 pkg-config, through which the CMake package finds them.
#   reefdiver_VERSION_ARCH.deb    the game component, its program in /usr/games as
#                                 Debian keeps games. It depends on the packages of the
#                                 shared libraries the game links, found by
#                                 dpkg-shlibdeps, and on the data it loads at run time:
#                                 the DejaVu font and a General MIDI soundfont.
set(REEF_PACKAGE_MAINTAINER "Reef Diver developers <reefdiver@users.noreply.github.com>"
    CACHE STRING "The Maintainer field of the Debian packages")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME reefdiver)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Reef Diver developers")
set(CPACK_PACKAGE_CONTACT ${REEF_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_HOMEPAGE_URL https://github.com/reefdiver/reefdiver)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)

set(CPACK_COMPONENTS_ALL dev)
set(CPACK_COMPONENT_DEV_DESCRIPTION "development files of Reef, a C++17 library for retro 2D games
Reef is a library for retro 2D games on Linux with a plain C-style interface:
an 8-bit palettized, double-buffered display, BMP pictures, sprites, palette
effects, text, a frame clock, raster primitives and 2D geometry, keyboard,
mouse and game controller input, WAV sound effects and MIDI music, on SDL2,
FreeType, libpng and FluidSynth. It is released under the zlib licence.
This package holds the static libraries, the headers, the CMake package
(find_package(Reef)), the pkg-config file (reef.pc) and the HTML API
reference.")
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libreef-dev)
set(CPACK_DEBIAN_DEV_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS
    "libsdl2-dev, libfreetype-dev, libpng-dev, libfluidsynth-dev, pkgconf | pkg-config")

if(REEF_GAME)
  list(APPEND CPACK_COMPONENTS_ALL game)
  set(CPACK_COMPONENT_GAME_DESCRIPTION "retro arcade game: catch the barrels before they reach the reef
A diver swims over an underwater picture while barrels drift down toward a
glowing reef: steer with the arrow keys and catch them before they reach it.
A barrel that gets there costs bubble shield, and when the shield runs out the
round is over. Air bubbles refill the shield; speed tokens make the barrels
fall faster. An 8-bit palettized picture, full screen or in a window, with
sound effects and MIDI music.")
  set(CPACK_DEBIAN_GAME_PACKAGE_NAME reefdiver)
  set(CPACK_DEBIAN_GAME_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_GAME_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "fonts-dejavu-core, timgm6mb-soundfont | fluid-soundfont-gm")
endif()
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianPackages.cmake)
include(CPack)
