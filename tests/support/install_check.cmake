# Installs the build into a fresh PREFIX and checks what a packager and a
# player get there: exactly the expected files, a program that runs from its
# new home, a desktop entry and a manual page that match the program.
#   -DBUILD_DIR= -DSOURCE_DIR= -DPREFIX= -DDATA_DIR= [-DGROFF=]
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${PREFIX}" "${DATA_DIR}")

# The default component is everything the project installs; naming it keeps
# the build's own install_manifest.txt (what an uninstall reads) untouched.
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}" --component Unspecified
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed (${rc}):\n${out}${err}")
endif()

set(expected
  bin/mechdrive
  share/applications/mechdrive.desktop
  share/icons/hicolor/scalable/apps/mechdrive.svg
  share/man/man6/mechdrive.6
  share/metainfo/org.mechdrive.mechdrive.metainfo.xml)
file(GLOB_RECURSE assets RELATIVE "${SOURCE_DIR}/assets" "${SOURCE_DIR}/assets/*")
foreach(asset IN LISTS assets)
  list(APPEND expected share/mechdrive/${asset})
endforeach()

file(GLOB_RECURSE installed RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  set(missing ${expected})
  list(REMOVE_ITEM missing ${installed})
  set(extra ${installed})
  list(REMOVE_ITEM extra ${expected})
  message(FATAL_ERROR "installed files differ from the expected ones\n  missing: ${missing}\n  not expected: ${extra}")
endif()

# The program runs from the prefix and reads its data files from there.
execute_process(COMMAND "${PREFIX}/bin/mechdrive" --headless --frames 5 --data-dir "${DATA_DIR}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed program exited ${rc}:\n${out}${err}")
endif()
string(FIND "${out}${err}" "assets: ${PREFIX}/share/mechdrive" at)
if(assets AND at LESS 0)
  message(FATAL_ERROR "the installed program did not read its installed data files:\n${out}${err}")
endif()

# The desktop entry starts the installed program with the installed icon.
file(STRINGS "${PREFIX}/share/applications/mechdrive.desktop" entry)
foreach(line "[Desktop Entry]" "Type=Application" "Exec=mechdrive" "Icon=mechdrive" "Terminal=false")
  if(NOT line IN_LIST entry)
    message(FATAL_ERROR "the desktop entry has no line \"${line}\"")
  endif()
endforeach()
file(READ "${PREFIX}/share/metainfo/org.mechdrive.mechdrive.metainfo.xml" metainfo)
if(NOT metainfo MATCHES "<launchable type=\"desktop-id\">mechdrive.desktop</launchable>"
   OR NOT metainfo MATCHES "<binary>mechdrive</binary>")
  message(FATAL_ERROR "the AppStream metadata does not name the installed desktop entry and program")
endif()

# Every option the program takes is in its manual page, with its argument
# when it has one: read in the page as groff sets it, or else in its source.
execute_process(COMMAND "${PREFIX}/bin/mechdrive" --help OUTPUT_VARIABLE help RESULT_VARIABLE rc)
string(REGEX MATCHALL "\n  --[a-z][-a-z]*( [A-Za-z]+)?" usages "${help}")
if(NOT usages)
  message(FATAL_ERROR "no options in mechdrive --help:\n${help}")
endif()
set(page_file "${PREFIX}/share/man/man6/mechdrive.6")
if(GROFF)
  execute_process(COMMAND "${GROFF}" -man -Tascii -P-c -P-b -P-u -P-o -ww "${page_file}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
  if(NOT rc EQUAL 0 OR warnings)
    message(FATAL_ERROR "groff finds fault with the manual page:\n${warnings}")
  endif()
else()
  file(READ "${page_file}" page)
  string(REGEX REPLACE "\\\\f[BIR]" "" page "${page}")
  string(REPLACE "\n.B " "\n" page "${page}")
  string(REPLACE "\\-" "-" page "${page}")
endif()
foreach(usage IN LISTS usages)
  string(STRIP "${usage}" usage)
  string(FIND "${page}" "${usage}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the manual page does not list \"${usage}\":\n${page}")
  endif()
endforeach()
