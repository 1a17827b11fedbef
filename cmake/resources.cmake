# Resource scripts (*.rc beside the code of each library folder) are compiled
# at build time by our own resource compiler into sources that register the
# resources at start-up; each generated source belongs to the library of its
# folder (every program links every object file of the libraries).
add_executable(stirpex_rc
  ${CMAKE_SOURCE_DIR}/platform/rc/rc_main.cpp
  ${CMAKE_SOURCE_DIR}/platform/gui/resource_script.cpp)
target_include_directories(stirpex_rc PRIVATE ${CMAKE_SOURCE_DIR})

foreach(folder IN LISTS STIRPEX_FOLDERS)
  file(GLOB_RECURSE rc_scripts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.rc)
  string(REPLACE "/" "_" rc_lib "stirpex_${folder}")
  foreach(rc_script IN LISTS rc_scripts)
    file(RELATIVE_PATH rc_rel ${CMAKE_SOURCE_DIR} ${rc_script})
    string(REGEX REPLACE "[/.]" "_" rc_stem ${rc_rel})
    set(rc_out ${CMAKE_BINARY_DIR}/generated/rc/${rc_stem}.cpp)
    add_custom_command(
      OUTPUT ${rc_out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated/rc
      COMMAND stirpex_rc ${rc_script} ${rc_out} ${CMAKE_SOURCE_DIR} ${rc_out}.d
      DEPENDS stirpex_rc ${rc_script}
      DEPFILE ${rc_out}.d
      COMMENT "Compiling resources ${rc_rel}"
      VERBATIM)
    if(TARGET ${rc_lib})
      target_sources(${rc_lib} PRIVATE ${rc_out})
    else()
      target_sources(stirpex_all INTERFACE ${rc_out})
    endif()
  endforeach()
endforeach()
