# Runs one scenario file through the real program in a fresh data directory,
# or several (SCENARIO a list joined with "|") one after another on the same
# one, as a player closing the game and starting it again would.
# With EXPECT_FAIL a run must exit 1 and name a failing line; a crash or a
# silent pass both fail the test.
# A file with a "# render" line draws (offscreen unless a video driver is set),
# so its screenshots and pictures show what a player would see.
file(REMOVE_RECURSE "${DATA_DIR}")
string(REPLACE "|" ";" scenarios "${SCENARIO}")
set(failed_runs 0)
set(all_out "")
foreach(scenario IN LISTS scenarios)
  file(STRINGS "${scenario}" render_line REGEX "^# render[ \t]*$")
  set(launch "${PROGRAM}")
  set(extra)
  if(render_line)
    # A small window: software GL draws it fast enough on a busy machine,
    # and the UI lays itself out for any size.
    set(extra --render --size 640x360)
    if(NOT DEFINED ENV{SDL_VIDEODRIVER})
      set(launch ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen "${PROGRAM}")
    endif()
  endif()
  execute_process(
    COMMAND ${launch} --scenario "${scenario}" --data-dir "${DATA_DIR}" --seed 1 ${extra}
    RESULT_VARIABLE rc
    OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  message("${out}")
  if(err)
    message("${err}")
  endif()
  string(APPEND all_out "${out}")
  get_filename_component(name "${scenario}" NAME)
  if(rc EQUAL 1 AND EXPECT_FAIL)
    if(NOT out MATCHES "${name}:[0-9]+: expected .* got ")
      message(FATAL_ERROR "the failing line was not reported as FILE:LINE: expected ... got ...")
    endif()
    if(NOT out MATCHES "[0-9]+ passed, [1-9][0-9]* failed")
      message(FATAL_ERROR "no closing 'N passed, N failed' line with a failure")
    endif()
    math(EXPR failed_runs "${failed_runs} + 1")
  elseif(NOT rc EQUAL 0)
    message(FATAL_ERROR "scenario ${name} failed (exit ${rc})")
  endif()
endforeach()

if(EXPECT_FAIL)
  if(failed_runs EQUAL 0)
    message(FATAL_ERROR "a scenario with a false expectation must exit 1; it exited 0")
  endif()
  # A "# fails with: TEXT" line pins the failure down: the run must print
  # TEXT, so a script failing for some other reason (a typo, a missing
  # object) does not pass for the one it was written to catch.
  foreach(scenario IN LISTS scenarios)
    file(STRINGS "${scenario}" wanted REGEX "^# fails with: ")
    foreach(line IN LISTS wanted)
      string(REGEX REPLACE "^# fails with: " "" text "${line}")
      string(FIND "${all_out}" "${text}" at)
      if(at EQUAL -1)
        message(FATAL_ERROR "the run did not print the failure it must: ${text}")
      endif()
    endforeach()
  endforeach()
endif()
