# What cmake --install puts where (GNU folders under the prefix):
#
#   component dev   the libraries (lib/), their headers (include/reef/, in the folders
#                   the tree has), the CMake package (lib/cmake/Reef) and reef.pc
#   component game  bin/reefdiver, its data (share/reefdiver), its icons, launcher entry,
#                   AppStream metainfo, manual page and copyright
#
# and the Debian package of the game (cpack -G DEB in the build folder).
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
install(EXPORT ReefTargets NAMESPACE reef:: FILE ReefTargets.cmake DESTINATION ${reef_cmake_dir} COMPONENT dev)
install(FILES ${PROJECT_BINARY_DIR}/package/ReefConfig.cmake ${PROJECT_BINARY_DIR}/package/ReefConfigVersion.cmake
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

if(NOT REEF_GAME)
  return()
endif()

# --- The game -----------------------------------------------------------------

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
install(FILES ${PROJECT_SOURCE_DIR}/desktop/copyright ${REEF_CHANGELOG_GZ}
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/reefdiver COMPONENT game)

# --- The Debian package of the game ---------------------------------------------
#
# cpack -G DEB in the build folder writes packages/reefdiver_VERSION_ARCH.deb: the game
# component alone, stripped, its program in /usr/games as Debian keeps games (a
# program's developers install the libraries with cmake --install).
# Its dependencies are the packages of the shared libraries the game links, found by
# dpkg-shlibdeps, and the data it loads at run time: the DejaVu font and a General MIDI
# soundfont.
set(REEF_PACKAGE_MAINTAINER "Reef Diver developers <reefdiver@users.noreply.github.com>"
    CACHE STRING "The Maintainer field of the Debian package")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME reefdiver)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Reef Diver developers")
set(CPACK_PACKAGE_CONTACT ${REEF_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_HOMEPAGE_URL https://github.com/reefdiver/reefdiver)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game)
set(CPACK_COMPONENT_GAME_DESCRIPTION "retro arcade game: catch the barrels before they reach the reef
A diver swims over an underwater picture while barrels drift down toward a
glowing reef: steer with the arrow keys and catch them before they reach it.
A barrel that gets there costs bubble shield, and when the shield runs out the
round is over. Air bubbles refill the shield; speed tokens make the barrels
fall faster. An 8-bit palettized picture, full screen or in a window, with
sound effects and MIDI music.")
set(CPACK_DEBIAN_GAME_PACKAGE_NAME reefdiver)
set(CPACK_DEBIAN_GAME_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, timgm6mb-soundfont | fluid-soundfont-gm")
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianGames.cmake)
include(CPack)
