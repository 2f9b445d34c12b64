# Writes the manual page mechdrive(6) from the program's own --help, so the
# options in the page are always the ones the program takes. The prose around
# them lives here.
#   cmake -DPROGRAM=path/to/mechdrive -DVERSION=x.y.z -DOUTPUT=mechdrive.6 -P man_page.cmake
execute_process(COMMAND "${PROGRAM}" --help RESULT_VARIABLE rc OUTPUT_VARIABLE help ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help failed (${rc}): ${err}")
endif()

# Roff: a backslash is \e, a minus sign \-, and a line may not start with a
# dot or an apostrophe.
function(roff_escape text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The usage lines: "  --name ARG   text", continued by lines indented past
# the option column.
# A list splits at semicolons and groups at brackets: both stand aside while
# the text is walked line by line.
string(REPLACE ";" "@semicolon@" help "${help}")
string(REPLACE "[" "@open@" help "${help}")
string(REPLACE "]" "@close@" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(options "")
set(pending "")
foreach(line IN LISTS lines)
  if(line MATCHES "^  (-[-a-zA-Z0-9]+)( ([^ ]+))?  +(.*)$")
    string(APPEND options "${pending}")
    roff_escape("${CMAKE_MATCH_1}" flag)
    roff_escape("${CMAKE_MATCH_4}" text)
    if(NOT CMAKE_MATCH_3 STREQUAL "")
      roff_escape("${CMAKE_MATCH_3}" arg)
      set(pending ".TP\n\\fB${flag}\\fR \\fI${arg}\\fR\n${text}\n")
    else()
      set(pending ".TP\n.B ${flag}\n${text}\n")
    endif()
  elseif(line MATCHES "^     +([^ -].*)$" AND pending)
    roff_escape("${CMAKE_MATCH_1}" text)
    string(APPEND pending "${text}\n")
  endif()
endforeach()
string(APPEND options "${pending}")
string(REPLACE "@semicolon@" ";" options "${options}")
string(REPLACE "@open@" "[" options "${options}")
string(REPLACE "@close@" "]" options "${options}")
if(options STREQUAL "")
  message(FATAL_ERROR "no options found in the --help text of ${PROGRAM}:\n${help}")
endif()

file(WRITE "${OUTPUT}" ".TH MECHDRIVE 6 \"\" \"mechdrive ${VERSION}\" \"Games\"
.SH NAME
mechdrive \\- a robot action game
.SH SYNOPSIS
.B mechdrive
.RI [ options ]
.SH DESCRIPTION
.B mechdrive
is a single\\-player 3D action game: a robot that turns into a car, a
flying car and a helicopter fights through its levels and spends its coins on
new robots, skins and guns.
.PP
It opens a window by default.
.B \\-\\-headless
runs the same scenes on a simulated clock with no window, graphics or sound,
which is how scenario files (the game's scripted end\\-to\\-end tests) play.
.SH OPTIONS
${options}.SH FILES
.TP
.I $XDG_DATA_HOME/mechdrive/prefs.sqlite
the player's preferences and progress
.TP
.I $XDG_DATA_HOME/mechdrive/mechdrive.log
the log of the last runs
.TP
.I share/mechdrive/
beside the program's
.I bin/
folder: the game's data files
.SH ENVIRONMENT
.TP
.B XDG_DATA_HOME
where the data directory goes (default
.IR ~/.local/share )
.TP
.B MECHDRIVE_ASSETS
a folder of data files to read instead of the installed ones
.TP
.B MECHDRIVE_FONT
a TrueType font file for the game's text
.TP
.B SDL_VIDEODRIVER
set to
.B offscreen
to draw and take screenshots with no display
.SH EXIT STATUS
0 when the game ended normally or a scenario passed, 1 when it could not start
or a scenario failed, 2 for a bad command line or an unknown scene.
")
