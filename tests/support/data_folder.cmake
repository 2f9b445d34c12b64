# A data folder the game cannot create: one line naming it and the reason,
# and exit status 1, whatever stands in the way. As root the program runs as
# an ordinary user (tests/support/as_player.cmake), or the locked folder
# would not be locked for it.
include("${CMAKE_CURRENT_LIST_DIR}/as_player.cmake")
mechdrive_as_player("${WORK_DIR}" REQUIRED)
set(base "${PLAYER_HOME}")
file(REMOVE_RECURSE "${base}")
file(MAKE_DIRECTORY "${base}/locked")
file(WRITE "${base}/a-file" "not a folder")

set(runner ${PLAYER_RUNNER})
if(runner)
  execute_process(COMMAND chown -R 65534:65534 "${base}")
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
  execute_process(COMMAND ${runner} "${PLAYER_PROGRAM}" --headless --frames 1 --data-dir "${dir}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc STREQUAL "1")
    mechdrive_player_fail("${dir}: expected exit 1, got ${rc}\n${out}${err}")
  endif()
  string(STRIP "${err}" line)
  if(line MATCHES "\n")
    mechdrive_player_fail("${dir}: expected one line, got:\n${err}")
  endif()
  string(FIND "${line}" "'${dir}'" at_path)
  string(FIND "${line}" "${reason}" at_reason)
  if(at_path EQUAL -1 OR at_reason EQUAL -1)
    mechdrive_player_fail("${dir}: the line does not give the folder and '${reason}': ${line}")
  endif()
endforeach()
mechdrive_player_done()
