# The game on a copy of its data files broken by hand: numbers out of range,
# an 11-digit row number, a level that is not a level. The play-through of
# the level numbers must pass on it exactly as on the real files, the game
# must not stop, and each fault must be one line naming the file and the
# entry, written once however often the file is read.
set(assets "${WORK_DIR}/assets")
file(REMOVE_RECURSE "${WORK_DIR}")
file(COPY "${ASSETS}/" DESTINATION "${assets}")

function(edit name)
  file(READ "${assets}/${name}" text)
  set(args ${ARGN})
  while(args)
    list(POP_FRONT args path value)
    string(REPLACE "." ";" path "${path}")
    string(JSON text SET "${text}" ${path} "${value}")
  endwhile()
  file(WRITE "${assets}/${name}" "${text}")
endfunction()

edit(levels.json
  career.2 "\"broken\""
  career.3.time -1
  career.3.spawnPoints.0.0 1e308
  truck.0.reward 4294967306)
edit(enemy_director.json
  career.0.rows "\"12345678901\""
  career.1.maxEnemies 4294967306)
edit(frontend_shop.json
  robots.1.price 1e308)

set(launch ${CMAKE_COMMAND} -E env "MECHDRIVE_ASSETS=${assets}")
if(NOT DEFINED ENV{SDL_VIDEODRIVER})
  list(APPEND launch SDL_VIDEODRIVER=offscreen)
endif()
execute_process(
  COMMAND ${launch} "${PROGRAM}" --scenario "${SCENARIO}" --data-dir "${WORK_DIR}/data" --seed 1 --render
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the play-through on broken data files exited ${rc}")
endif()

set(lines
  "levels.json: career[2]: is not a level; keeping the built-in level in its place"
  "levels.json: career[3].time: -1 is outside 1..3600; keeping 90"
  "levels.json: career[3].spawnPoints[0][0]: 1e+308 is outside -284..284; keeping the built-in spawn points"
  "levels.json: truck[0].reward: 4294967306 is outside 0..1000000; keeping 500"
  "enemy_director.json: career[0].rows: \"12345678901\" is not a row or a range of rows in 0-30; the entry is left out"
  "enemy_director.json: career: has no row 0; keeping the built-in row"
  "enemy_director.json: career[1].maxEnemies: 4294967306 is outside 0..1000; keeping 6"
  "frontend_shop.json: robots[1].price: 1e+308 is outside 0..1e+07; keeping 2000")
foreach(line IN LISTS lines)
  string(FIND "${err}" "${line}" first)
  string(FIND "${err}" "${line}" last REVERSE)
  if(first EQUAL -1)
    message(FATAL_ERROR "no line: ${line}")
  endif()
  if(NOT first EQUAL last)
    message(FATAL_ERROR "written more than once: ${line}")
  endif()
endforeach()
