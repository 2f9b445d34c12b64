# Runs one scenario file through the real program in a fresh data directory.
# With EXPECT_FAIL the run must exit 1 and name a failing line; a crash or a
# silent pass both fail the test.
file(REMOVE_RECURSE "${DATA_DIR}")
execute_process(
  COMMAND "${PROGRAM}" --scenario "${SCENARIO}" --data-dir "${DATA_DIR}" --seed 1
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
message("${out}")
if(err)
  message("${err}")
endif()
if(EXPECT_FAIL)
  if(NOT rc EQUAL 1)
    message(FATAL_ERROR "a scenario with a false expectation must exit 1; it exited ${rc}")
  endif()
  get_filename_component(name "${SCENARIO}" NAME)
  if(NOT out MATCHES "${name}:[0-9]+: expected .* got ")
    message(FATAL_ERROR "the failing line was not reported as FILE:LINE: expected ... got ...")
  endif()
  if(NOT out MATCHES "[0-9]+ passed, [1-9][0-9]* failed")
    message(FATAL_ERROR "no closing 'N passed, N failed' line with a failure")
  endif()
  # A "# fails with: TEXT" line pins the failure down: the run must print
  # TEXT, so a script failing for some other reason (a typo, a missing
  # object) does not pass for the one it was written to catch.
  file(STRINGS "${SCENARIO}" wanted REGEX "^# fails with: ")
  foreach(line IN LISTS wanted)
    string(REGEX REPLACE "^# fails with: " "" text "${line}")
    string(FIND "${out}" "${text}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "the run did not print the failure it must: ${text}")
    endif()
  endforeach()
elseif(NOT rc EQUAL 0)
  message(FATAL_ERROR "scenario failed (exit ${rc})")
endif()
