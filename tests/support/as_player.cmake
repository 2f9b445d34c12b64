# The program run the way a player runs it. As root, a permission binds only
# for an ordinary user, so the run drops to user 65534 (with setpriv). That
# user may not enter the folders above the build: a checkout in root's home
# or in a `mktemp -d` folder lies under a folder of mode 0700. So the program
# and its data files are copied to a fresh folder the user can reach, and
# the test keeps its own files there too.
#
# mechdrive_as_player(REQUIRED) sets
#   PLAYER_RUNNER   the command's prefix: empty unless the run drops to the user
#   PLAYER_PROGRAM  the program to run
#   PLAYER_HOME     a folder for the test's files that the program can reach
#                   (a fresh one when staged, else FALLBACK)
# and mechdrive_player_done() removes what was staged. REQUIRED fails the test
# when root cannot drop to the user; without it the run stays root.
# Needs PROGRAM (the built program) and ASSETS_DIR (its data files).

function(mechdrive_player_done)
  if(PLAYER_STAGE)
    file(REMOVE_RECURSE "${PLAYER_STAGE}")
  endif()
endfunction()

# A failure that leaves nothing staged behind.
function(mechdrive_player_fail text)
  mechdrive_player_done()
  message(FATAL_ERROR "${text}")
endfunction()

macro(mechdrive_as_player fallback)
  set(PLAYER_RUNNER)
  set(PLAYER_PROGRAM "${PROGRAM}")
  set(PLAYER_HOME "${fallback}")
  set(PLAYER_STAGE)
  execute_process(COMMAND id -u OUTPUT_VARIABLE _uid OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(_uid STREQUAL "0")
    find_program(SETPRIV setpriv)
    if(NOT SETPRIV AND "${ARGN}" STREQUAL "REQUIRED")
      message(FATAL_ERROR "running as root without setpriv: no way to run as a user the permissions bind")
    endif()
    if(SETPRIV)
      set(PLAYER_RUNNER "${SETPRIV}" --reuid=65534 --regid=65534 --clear-groups)
      # /tmp itself, not $TMPDIR: every user may enter it.
      execute_process(COMMAND mktemp -d /tmp/mechdrive-player.XXXXXX
        RESULT_VARIABLE _rc OUTPUT_VARIABLE PLAYER_STAGE OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(NOT _rc EQUAL 0)
        message(FATAL_ERROR "could not make a folder to run the program from as user 65534")
      endif()
      # An installed layout: the program finds its data files beside it.
      file(COPY "${PROGRAM}" DESTINATION "${PLAYER_STAGE}/bin")
      get_filename_component(_name "${PROGRAM}" NAME)
      set(PLAYER_PROGRAM "${PLAYER_STAGE}/bin/${_name}")
      file(COPY "${ASSETS_DIR}/" DESTINATION "${PLAYER_STAGE}/share/mechdrive")
      set(PLAYER_HOME "${PLAYER_STAGE}/home")
      file(MAKE_DIRECTORY "${PLAYER_HOME}")
      execute_process(COMMAND chown -R 65534:65534 "${PLAYER_STAGE}")
      execute_process(COMMAND ${PLAYER_RUNNER} test -x "${PLAYER_PROGRAM}" RESULT_VARIABLE _reach)
      if(NOT _reach EQUAL 0)
        mechdrive_player_fail("user 65534 cannot run ${PLAYER_PROGRAM}")
      endif()
    endif()
  endif()
endmacro()
