# Runs PROGRAM with ARGS (a ;-list) and requires exit code CODE; then
#   OUTPUT_MATCH   regular expressions (a ;-list) that what it printed must all match,
#   OUTPUT_NO_MATCH one that it must not,
#   SKIP_MATCH     output that means the machine cannot run the test (no GL):
#                  the test prints "skipped: " and passes as skipped,
#   SCRATCH        a folder emptied before the run, with the folders
#   MAKE_DIRS      (a ;-list, relative to SCRATCH) made in it,
#   LOG_FILE, LOG_MATCH  a file the run must have written, and a regular expression it must match.
if(SCRATCH)
  file(REMOVE_RECURSE "${SCRATCH}")
  file(MAKE_DIRECTORY "${SCRATCH}")
  foreach(dir IN LISTS MAKE_DIRS)
    file(MAKE_DIRECTORY "${SCRATCH}/${dir}")
  endforeach()
endif()
execute_process(COMMAND "${PROGRAM}" ${ARGS} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(SKIP_MATCH AND "${out}${err}" MATCHES "${SKIP_MATCH}")
  message("skipped: ${out}${err}")
  return()
endif()
if(NOT rc STREQUAL "${CODE}")
  message(FATAL_ERROR "expected exit ${CODE}, got ${rc}\n${out}${err}")
endif()
foreach(pattern IN LISTS OUTPUT_MATCH)
  if(NOT "${out}${err}" MATCHES "${pattern}")
    message(FATAL_ERROR "output does not match ${pattern}:\n${out}${err}")
  endif()
endforeach()
if(OUTPUT_NO_MATCH AND "${out}${err}" MATCHES "${OUTPUT_NO_MATCH}")
  message(FATAL_ERROR "output matches ${OUTPUT_NO_MATCH}, which it must not:\n${out}${err}")
endif()
if(LOG_FILE)
  if(NOT EXISTS "${LOG_FILE}")
    message(FATAL_ERROR "the run wrote no ${LOG_FILE}\n${out}${err}")
  endif()
  file(READ "${LOG_FILE}" log)
  if(NOT log MATCHES "${LOG_MATCH}")
    message(FATAL_ERROR "${LOG_FILE} does not match ${LOG_MATCH}:\n${log}")
  endif()
endif()
