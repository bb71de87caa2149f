# Run by cpack before it packs the Debian packages, on the files it has installed for
# each (CPACK_TEMPORARY_INSTALL_DIRECTORY/<component>/usr).

# The game: Debian keeps the programs of games in /usr/games, not /usr/bin. The game
# finds its data from there as from bin/ (both are a folder below /usr), and /usr/games
# is on every player's PATH, so the launcher entry's Exec=reefdiver still starts it.
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/game/usr)
if(EXISTS ${staged}/bin/reefdiver)
  file(MAKE_DIRECTORY ${staged}/games)
  file(RENAME ${staged}/bin/reefdiver ${staged}/games/reefdiver)
  file(GLOB left ${staged}/bin/*)
  if(NOT left)
    file(REMOVE_RECURSE ${staged}/bin)
  endif()
endif()

# The development package: its API reference is registered with doc-base, so Debian's
# documentation browsers list it.
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/dev/usr)
if(EXISTS ${staged}/share/doc/libreef-dev/html/index.html)
  file(WRITE ${staged}/share/doc-base/libreef-dev.reef-reference
"Document: reef-reference
Title: Reef API reference
Author: Reef Diver developers
Abstract: Every function, record and constant of Reef, a C++17 library for retro
 2D games, with a guide to writing a program on it.
Section: Programming/C++

Format: HTML
Index: /usr/share/doc/libreef-dev/html/index.html
Files: /usr/share/doc/libreef-dev/html/*.html
")
endif()
# Debian keeps libraries in /usr/lib/<architecture>, where GNUInstallDirs puts them
# only when the build was configured for the prefix /usr.
if(EXISTS ${staged}/lib/pkgconfig/reef.pc)
  message(WARNING "libreef-dev holds its libraries in /usr/lib, not in Debian's /usr/lib/<architecture>: "
                  "configure the build with -DCMAKE_INSTALL_PREFIX=/usr to package it for Debian")
endif()
