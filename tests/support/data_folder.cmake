# A data folder the game cannot create: one line naming it and the reason,
# and exit status 1, whatever stands in the way.
set(base "${WORK_DIR}")
file(REMOVE_RECURSE "${base}")
file(MAKE_DIRECTORY "${base}/locked")
file(WRITE "${base}/a-file" "not a folder")

set(runner)
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
if(uid STREQUAL "0")
  find_program(SETPRIV setpriv)
  if(NOT SETPRIV)
    message(FATAL_ERROR "running as root without setpriv: no way to check a folder the user cannot write")
  endif()
  execute_process(COMMAND chown -R 65534:65534 "${base}")
  set(runner "${SETPRIV}" --reuid=65534 --regid=65534 --clear-groups)
endif()
file(CHMOD "${base}/locked" PERMISSIONS OWNER_READ OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# path|reason the line must give
set(cases
  "${base}/a-file|Not a directory"
  "${base}/a-file/below|Not a directory"
  "${base}/locked/data|Permission denied")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 dir)
  list(GET parts 1 reason)
  execute_process(COMMAND ${runner} "${PROGRAM}" --headless --frames 1 --data-dir "${dir}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc STREQUAL "1")
    message(FATAL_ERROR "${dir}: expected exit 1, got ${rc}\n${out}${err}")
  endif()
  string(STRIP "${err}" line)
  if(line MATCHES "\n")
    message(FATAL_ERROR "${dir}: expected one line, got:\n${err}")
  endif()
  string(FIND "${line}" "'${dir}'" at_path)
  string(FIND "${line}" "${reason}" at_reason)
  if(at_path EQUAL -1 OR at_reason EQUAL -1)
    message(FATAL_ERROR "${dir}: the line does not give the folder and '${reason}': ${line}")
  endif()
endforeach()
