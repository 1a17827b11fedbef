# The field families (fields/) open no window and draw nothing: their windows live in
# fields_ui/ above them. The build keeps it so: every source of fields/ is preprocessed
# once more against include roots that hold the platform core, the foundation, the
# record engine and, of the window toolkit, only the headers named here: the command
# target the records derive from and two headers of the toolkit that hold no window.
# A window, dialog or drawing header included from fields/, directly or through a
# header it includes, is not found there and fails the build.
#
# Preprocessing alone is enough to see every include, and takes a fraction of a
# compile; its output is never linked.

set(STIRPEX_HEADLESS_GUI_HEADERS
  platform/gui/cmd_target.h platform/gui/command_ids.h platform/gui/message_map.h
  platform/gui/window_messages.h
  ui/prompt_exception.h # an exception that carries a message id
  ui/hierarchy_node.h)  # names grouped into a hierarchy (the register's header)

function(stirpex_headless_check folder)
  set(root ${STIRPEX_INCLUDE_ROOTS}/headless_${folder})
  file(REMOVE_RECURSE ${root})
  foreach(whole IN ITEMS platform/core foundation storage fields)
    get_filename_component(parent ${root}/${whole} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${whole} ${root}/${whole} SYMBOLIC)
  endforeach()
  foreach(header IN LISTS STIRPEX_HEADLESS_GUI_HEADERS)
    get_filename_component(parent ${root}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${header} ${root}/${header} SYMBOLIC)
  endforeach()

  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  add_library(headless_${folder} OBJECT ${srcs})
  target_include_directories(headless_${folder} PRIVATE ${root} ${CMAKE_BINARY_DIR}/generated)
  target_compile_options(headless_${folder} PRIVATE -E)
  set_target_properties(headless_${folder} PROPERTIES UNITY_BUILD OFF)
endfunction()
