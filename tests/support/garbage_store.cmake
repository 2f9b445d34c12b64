# A store file replaced by garbage: the game starts, logs one clear line,
# keeps the bad file aside untouched, and the next write persists.
file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}")
set(garbage "this is not a preferences store, just bytes 0123456789")
file(WRITE "${DATA_DIR}/prefs.sqlite" "${garbage}")

execute_process(COMMAND "${PROGRAM}" --scenario "${FIRST}" --data-dir "${DATA_DIR}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the game did not start cleanly on a garbage store (exit ${rc})")
endif()
string(REGEX MATCHALL "started with empty preferences" lines "${err}")
list(LENGTH lines count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected exactly one recovery line on stderr, saw ${count}")
endif()

file(GLOB kept "${DATA_DIR}/prefs.sqlite.corrupt-*")
list(LENGTH kept n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "expected the bad file kept aside once, found ${n}: ${kept}")
endif()
file(READ "${kept}" content)
if(NOT content STREQUAL garbage)
  message(FATAL_ERROR "the file kept aside does not hold the original bytes")
endif()

execute_process(COMMAND "${PROGRAM}" --scenario "${SECOND}" --data-dir "${DATA_DIR}"
  RESULT_VARIABLE rc2 OUTPUT_VARIABLE out2 ERROR_VARIABLE err2)
message("${out2}${err2}")
if(NOT rc2 EQUAL 0)
  message(FATAL_ERROR "the write made after the recovery did not survive a restart")
endif()
