# Resource scripts (*.rc beside the code of each library folder) are compiled
# at build time by our own resource compiler (platform/rc) into sources that
# register the resources at start-up; each generated source belongs to the
# library of its folder's layer, every object file of which is linked.
add_executable(stirpex_rc ${CMAKE_SOURCE_DIR}/platform/rc/rc_main.cpp)
target_link_libraries(stirpex_rc PRIVATE stirpex_resource_script)

get_property(layers GLOBAL PROPERTY STIRPEX_LAYERS)
foreach(layer IN LISTS layers)
  get_property(folders GLOBAL PROPERTY STIRPEX_FOLDERS_${layer})
  foreach(folder IN LISTS folders)
    file(GLOB_RECURSE rc_scripts CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.rc)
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
      get_target_property(layer_type stirpex_${layer} TYPE)
      if(layer_type STREQUAL "INTERFACE_LIBRARY")
        message(FATAL_ERROR "${rc_rel}: resources of a folder without code")
      endif()
      target_sources(stirpex_${layer} PRIVATE ${rc_out})
      # a few lines of data: the layer's precompiled header would only slow them
      set_source_files_properties(${rc_out} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endforeach()
  endforeach()
endforeach()
