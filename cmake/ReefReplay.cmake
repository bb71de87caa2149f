# Replay tests for programs on Reef: the program played headless on a key script, its
# trace and screenshots compared with golden files kept beside the sources.
#
#   reef_add_replay_test(NAME <test> GAME <target or program> KEYS <key script>
#                        TRACE <golden trace> [SHOTS <pass>...] [FRAMES <n>]
#                        [ARGS <the program's own options>...]
#                        [WORKING_DIRECTORY <folder>])
#
# The test runs GAME --headless --keys KEYS --trace ... [--frames n] [--shot pass:...]
# ARGS through reef::replay, the comparing program the package brings, in
# WORKING_DIRECTORY (default: the current build folder). The trace is what the
# program's ShellProgram::trace writes, one line a pass; the golden screenshot of pass
# P lies beside the golden trace, named after it (round.jsonl, round-120.png) and is
# compared pixel by pixel. Without FRAMES the key script must end the program. Relative
# KEYS and TRACE are taken from the folder of the CMakeLists.txt that calls this.
#
# A test whose run differs names the first pass and field of the trace that differ, or
# the first pixel, and writes what the run gave beside the golden with .got before the
# extension (round.got.jsonl, round-120.got.png); a golden that is not there yet is a
# difference too. To take what the runs give as the goldens, after looking at them:
#
#   REEF_ACCEPT_REPLAYS=1 ctest -R <test>             one test
#   cmake --build <build> --target reef_accept_replays  every replay test of the build
#
# The tests carry the label reef_replay (ctest -L reef_replay runs them all).
include_guard(GLOBAL)

function(reef_add_replay_test)
  cmake_parse_arguments(PARSE_ARGV 0 replay "" "NAME;GAME;KEYS;TRACE;FRAMES;WORKING_DIRECTORY" "SHOTS;ARGS")
  foreach(required NAME GAME KEYS TRACE)
    if(NOT replay_${required})
      message(FATAL_ERROR "reef_add_replay_test: ${required} is required")
    endif()
  endforeach()
  if(replay_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "reef_add_replay_test(${replay_NAME}): unknown arguments ${replay_UNPARSED_ARGUMENTS}")
  endif()
  foreach(pass IN LISTS replay_FRAMES replay_SHOTS)
    if(NOT pass MATCHES "^[1-9][0-9]*$")
      message(FATAL_ERROR "reef_add_replay_test(${replay_NAME}): \"${pass}\" is not a pass number (1, 2, ...)")
    endif()
  endforeach()
  if(NOT TARGET reef::replay)
    message(FATAL_ERROR "reef_add_replay_test needs reef::replay, which find_package(Reef) brings")
  endif()

  get_filename_component(keys "${replay_KEYS}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  get_filename_component(trace "${replay_TRACE}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
  set(game "${replay_GAME}")
  set(game_target "")
  if(TARGET "${replay_GAME}")
    set(game "$<TARGET_FILE:${replay_GAME}>")
    get_target_property(imported "${replay_GAME}" IMPORTED)
    if(NOT imported)
      set(game_target "${replay_GAME}")
    endif()
  endif()
  set(command "$<TARGET_FILE:reef::replay>" --game "${game}" --keys "${keys}" --trace "${trace}"
      --work "${CMAKE_CURRENT_BINARY_DIR}/reef_replay/${replay_NAME}" --name "${replay_NAME}")
  if(replay_FRAMES)
    list(APPEND command --frames ${replay_FRAMES})
  endif()
  foreach(pass IN LISTS replay_SHOTS)
    list(APPEND command --shot ${pass})
  endforeach()
  if(replay_ARGS)
    list(APPEND command -- ${replay_ARGS})
  endif()
  set(folder "${CMAKE_CURRENT_BINARY_DIR}")
  if(replay_WORKING_DIRECTORY)
    get_filename_component(folder "${replay_WORKING_DIRECTORY}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  endif()
  add_test(NAME ${replay_NAME} COMMAND ${command} WORKING_DIRECTORY "${folder}")
  set_tests_properties(${replay_NAME} PROPERTIES LABELS reef_replay)

  if(NOT TARGET reef_accept_replays)
    add_custom_target(reef_accept_replays
      COMMAND ${CMAKE_COMMAND} -E env REEF_ACCEPT_REPLAYS=1
              ${CMAKE_CTEST_COMMAND} -L reef_replay --output-on-failure
      WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
      COMMENT "Taking what every replay test gives as its goldens"
      USES_TERMINAL VERBATIM)
  endif()
  # Built in this project (the Reef source tree taken in), the comparing program is
  # built with the programs it tests; so are both before their goldens are accepted.
  get_target_property(tool reef::replay ALIASED_TARGET)
  if(NOT tool)
    set(tool "")
  endif()
  foreach(target IN ITEMS ${game_target} ${tool})
    add_dependencies(reef_accept_replays ${target})
  endforeach()
  if(game_target AND tool)
    add_dependencies(${game_target} ${tool})
  endif()
endfunction()
