# The record engine (storage/, fields/) stands below the window half: it may use the
# platform core and the foundation's values only, and the build keeps it so twice.
#
# 1. Every source of storage/ and fields/ is preprocessed once more against include
#    roots that hold the platform core, the foundation's values (not its window part,
#    STIRPEX_FOUNDATION_WINDOW_PART) and the record engine, and nothing else: a window,
#    dialog, drawing or toolkit header included there, directly or through a header it
#    includes, is not found and fails the build. Preprocessing alone sees every
#    include, takes a fraction of a compile, and its output is never linked. The
#    import engine is checked so too, with the record types and the interchange beside
#    (less their window parts): it runs without a window, over whatever decisions it is
#    given.
# 2. Every program on a layer without the window half (the record engine's, the import
#    engine's and the values' test programs, the fuzz targets of the engine's readers)
#    is checked once linked: it needs no Qt library and holds no application object (no
#    CWinApp). A program that fails the check fails the build.

# stirpex_headless_check(<name> [ALSO <folder>...] [SOURCES <file>...])
#   Checks the sources (default: every source of the folder <name>) against the
#   record engine's roots and the ALSO folders, less the headers of the sources that
#   a layer above builds (stirpex_layer's EXCLUDE).
function(stirpex_headless_check name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ALSO;SOURCES")
  set(root ${STIRPEX_INCLUDE_ROOTS}/headless_${name})
  file(REMOVE_RECURSE ${root})
  # Each folder whole, or header by header less the headers of its sources that a layer
  # above builds (the window parts of the foundation, the record types, the interchange).
  get_property(window_headers GLOBAL PROPERTY STIRPEX_EXCLUDED_HEADERS)
  foreach(folder IN ITEMS platform/core foundation storage fields ${arg_ALSO})
    file(GLOB headers RELATIVE ${CMAKE_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    set(kept ${headers})
    list(REMOVE_ITEM kept ${window_headers})
    if(kept STREQUAL headers)
      get_filename_component(parent ${root}/${folder} DIRECTORY)
      file(MAKE_DIRECTORY ${parent})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
      continue()
    endif()
    file(MAKE_DIRECTORY ${root}/${folder})
    foreach(header IN LISTS kept)
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${header} ${root}/${header} SYMBOLIC)
    endforeach()
  endforeach()

  if(arg_SOURCES)
    list(TRANSFORM arg_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE srcs)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${name}/*.cpp)
  endif()
  add_library(headless_${name} OBJECT ${srcs})
  target_include_directories(headless_${name} PRIVATE ${root} ${CMAKE_BINARY_DIR}/generated)
  target_compile_options(headless_${name} PRIVATE -E)
  set_target_properties(headless_${name} PROPERTIES UNITY_BUILD OFF)
endfunction()

# Checks a linked program as said in 2 above.
function(stirpex_headless_program target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${target}> -P ${CMAKE_SOURCE_DIR}/cmake/check_headless_program.cmake
    VERBATIM)
endfunction()
