# Run by cpack before it packs the Debian package: Debian keeps the programs of games
# in /usr/games, not /usr/bin. The game finds its data from there as from bin/ (both
# are a folder below /usr), and /usr/games is on every player's PATH, so the launcher
# entry's Exec=reefdiver still starts it.
set(staged ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/game/usr)
if(EXISTS ${staged}/bin/reefdiver)
  file(MAKE_DIRECTORY ${staged}/games)
  file(RENAME ${staged}/bin/reefdiver ${staged}/games/reefdiver)
  file(GLOB left ${staged}/bin/*)
  if(NOT left)
    file(REMOVE_RECURSE ${staged}/bin)
  endif()
endif()
