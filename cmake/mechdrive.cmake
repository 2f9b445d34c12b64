# The engine services, each a folder src/platform/<service>/ with a
# CMakeLists.txt of its own, lower services first (nav builds on physics, the
# UI on input). The source tree, the tests, the program and the benchmarks
# all read this one list.
set(MECHDRIVE_SERVICES physics nav input ui render audio animation)

# Game libraries register their behaviour classes and scenes from static
# initialisers in the class's own file, so nothing else in the program refers
# to those object files. Linking the libraries whole keeps the linker from
# dropping them.
function(mechdrive_link_game target)
  foreach(lib IN LISTS ARGN)
    target_link_libraries(${target} PRIVATE ${lib})
    set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${lib} WHOLE_ARCHIVE)
  endforeach()
endfunction()

# A static library over the sources of src/.
function(mechdrive_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# Every engine service library this build has, dependants first.
function(mechdrive_service_libraries out)
  set(libs)
  foreach(service IN LISTS MECHDRIVE_SERVICES)
    if(TARGET platform_${service})
      list(PREPEND libs platform_${service})
    endif()
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

# Every game library this build has (kits, the game's folders, content),
# dependants first: what a program of the whole game links whole.
function(mechdrive_game_libraries out)
  get_property(libs GLOBAL PROPERTY MECHDRIVE_GAME_LIBRARIES)
  set(present)
  foreach(lib IN LISTS libs)
    if(TARGET ${lib})
      list(PREPEND present ${lib})
    endif()
  endforeach()
  set(${out} ${present} PARENT_SCOPE)
endfunction()

# A library of the game over every .cpp under its folders of src/ (searched
# again on each build, so a new file is all it takes). A folder without
# sources makes no library; the dependency table may still name it.
#
# DEPS lists the libraries this one may call: game library names, `platform`,
# `services` (every engine service) and `kits` (every kit). Libraries are
# declared after what they depend on. Under the tests option each library
# gets a link check: a program linking it whole with its declared
# dependencies only, so a call into anything else fails the build.
function(mechdrive_game_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY MECHDRIVE_GAME_LIBRARIES ${name})
  set_property(GLOBAL PROPERTY MECHDRIVE_FOLDERS_${name} ${ARG_FOLDERS})
  set(sources)
  foreach(folder IN LISTS ARG_FOLDERS)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources)
    return()
  endif()
  mechdrive_resolve_deps(deps ${ARG_DEPS})
  mechdrive_library(${name} SOURCES ${sources} DEPS ${deps})
  set_property(GLOBAL PROPERTY MECHDRIVE_DEPS_${name} ${deps})
  mechdrive_link_check(${name})
endfunction()

# Each folder src/kits/<kit>/ with sources is the library kit_<kit>, on the
# engine alone.
function(mechdrive_kits)
  file(GLOB kits LIST_DIRECTORIES true CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/kits/*)
  foreach(dir IN LISTS kits)
    if(IS_DIRECTORY ${dir})
      get_filename_component(kit ${dir} NAME)
      mechdrive_game_library(kit_${kit} FOLDERS kits/${kit} DEPS services platform)
      if(TARGET kit_${kit})
        set_property(GLOBAL APPEND PROPERTY MECHDRIVE_KITS kit_${kit})
      endif()
    endif()
  endforeach()
endfunction()

# DEPS words to targets. A declared game library without sources yet is
# skipped; a name nobody declared is a mistake in the table.
function(mechdrive_resolve_deps out)
  get_property(declared GLOBAL PROPERTY MECHDRIVE_GAME_LIBRARIES)
  set(deps)
  foreach(dep IN LISTS ARGN)
    if(dep STREQUAL "services")
      mechdrive_service_libraries(services)
      list(APPEND deps ${services})
    elseif(dep STREQUAL "kits")
      get_property(kits GLOBAL PROPERTY MECHDRIVE_KITS)
      list(APPEND deps ${kits})
    elseif(TARGET ${dep})
      list(APPEND deps ${dep})
    elseif(NOT dep IN_LIST declared)
      message(FATAL_ERROR "unknown library '${dep}' in a dependency list")
    endif()
  endforeach()
  set(${out} ${deps} PARENT_SCOPE)
endfunction()

# A game library and everything it may reach, dependants first: what a test
# program of that library links whole, so the classes its scenes need are
# registered.
function(mechdrive_closure name out)
  set(result)
  set(pending ${name})
  while(pending)
    list(POP_FRONT pending lib)
    if(lib IN_LIST result)
      continue()
    endif()
    list(APPEND result ${lib})
    get_property(deps GLOBAL PROPERTY MECHDRIVE_DEPS_${lib})
    list(APPEND pending ${deps})
  endwhile()
  # Listed in the order of the table, dependants first, so the link line
  # names each library before the ones it needs.
  mechdrive_game_libraries(game)
  mechdrive_service_libraries(services)
  set(ordered)
  foreach(lib IN LISTS game services ITEMS platform)
    if(lib IN_LIST result)
      list(APPEND ordered ${lib})
    endif()
  endforeach()
  set(${out} ${ordered} PARENT_SCOPE)
endfunction()

# The link check program of one library (see mechdrive_game_library).
function(mechdrive_link_check name)
  if(NOT MECHDRIVE_TESTS)
    return()
  endif()
  set(main ${PROJECT_BINARY_DIR}/link_check_main.cpp)
  if(NOT EXISTS ${main})
    file(WRITE ${main} "int main() { return 0; }\n")
  endif()
  add_executable(link_check_${name} ${main})
  mechdrive_link_game(link_check_${name} ${name})
endfunction()
