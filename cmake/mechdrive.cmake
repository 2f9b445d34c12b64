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

# One static library per folder of src/.
function(mechdrive_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# Every engine service library that this build has, dependencies last.
function(mechdrive_service_libraries out)
  set(libs)
  foreach(service ui render audio input animation nav physics)
    if(TARGET platform_${service})
      list(APPEND libs platform_${service})
    endif()
  endforeach()
  set(${out} ${libs} PARENT_SCOPE)
endfunction()
