# The libraries follow the layers of the program (see the README of each
# layer's first folder). A layer is one static library of the folders it holds;
# it links the layers right below it and nothing else.
#
# Includes are enforced: each folder is given its own include root in the build
# folder (a link to the source folder), and a layer sees only the roots of its
# own folders and of the layers below it. An include that climbs a layer fails
# to build.
#
# Classes created by name from stored data register themselves from the file
# that implements them, and resource scripts register their resources the same
# way, so every object file of a layer is linked into every program that uses
# the layer (whole archive), deliberately, and nothing of the layers above.
#
# A layer whose folders hold no source yet is an interface library that passes
# the layers below it on, so that tests and programs name their layer from the
# start and a new folder slots in when its first file appears.

set(STIRPEX_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include)

# The folder of generated sources exists before the first compile: ccache names
# an include folder that does not exist yet "./generated", which would keep a
# fresh tree's first compiles from sharing the cache with other trees.
file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/generated)

# Gives a source folder (such as platform/core) an include root of its own and
# answers the root.
function(stirpex_include_root out folder)
  string(REPLACE "/" "_" root_name ${folder})
  set(root ${STIRPEX_INCLUDE_ROOTS}/${root_name})
  set(link ${root}/${folder})
  if(IS_SYMLINK ${link})
    file(READ_SYMLINK ${link} target)
  endif()
  if(NOT target STREQUAL ${CMAKE_SOURCE_DIR}/${folder})
    get_filename_component(parent ${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(REMOVE ${link})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${link} SYMBOLIC)
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# stirpex_layer(<name> FOLDERS <folder>... [EXCLUDE <file>...] [PART <file>...]
#               [BELOW <layer>...] [QT] [LIBS <library>...] [PCH <header>...])
#   Defines the library stirpex_<name>. EXCLUDE: sources of its folders that
#   a layer above builds (as PART); their headers are left out of the headless
#   include roots (headless.cmake). PART: sources of a folder of a layer below
#   that this layer builds; that folder's test program then stands on this
#   layer. QT: Qt is used inside its .cpp files only. LIBS: libraries of the
#   project outside the layers that it uses (their headers are seen by the
#   layers above too). PCH: the headers precompiled for its sources and for
#   its tests.
function(stirpex_layer layer)
  cmake_parse_arguments(PARSE_ARGV 1 arg "QT" "" "FOLDERS;EXCLUDE;PART;BELOW;PCH;LIBS")
  set(target stirpex_${layer})
  set(srcs)
  set(roots)
  # the headers of the excluded sources, left out of the headless include roots
  set(excluded_headers ${arg_EXCLUDE})
  list(TRANSFORM excluded_headers REPLACE "\\.cpp$" ".h")
  set_property(GLOBAL APPEND PROPERTY STIRPEX_EXCLUDED_HEADERS ${excluded_headers})
  list(TRANSFORM arg_EXCLUDE PREPEND ${CMAKE_SOURCE_DIR}/)
  foreach(folder IN LISTS arg_FOLDERS)
    file(GLOB_RECURSE folder_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
    list(FILTER folder_srcs EXCLUDE REGEX ".*/main\\.cpp$")
    list(REMOVE_ITEM folder_srcs ${arg_EXCLUDE})
    list(APPEND srcs ${folder_srcs})
    stirpex_include_root(root ${folder})
    list(APPEND roots ${root})
    set_property(GLOBAL PROPERTY STIRPEX_LAYER_OF_${folder} ${layer})
  endforeach()
  foreach(file IN LISTS arg_PART)
    list(APPEND srcs ${CMAKE_SOURCE_DIR}/${file})
    # a header of the part needs this layer; so do the tests of its folder
    string(REGEX REPLACE "\\.cpp$" ".h" header ${file})
    set_property(GLOBAL PROPERTY STIRPEX_LAYER_OF_FILE_${header} ${layer})
    get_filename_component(folder ${file} DIRECTORY)
    set_property(GLOBAL PROPERTY STIRPEX_TEST_LAYER_OF_${folder} ${layer})
  endforeach()

  # every layer at or below this one, for the layer a program needs
  set(reach ${layer})
  foreach(below IN LISTS arg_BELOW)
    get_property(below_reach GLOBAL PROPERTY STIRPEX_REACH_${below})
    list(APPEND reach ${below_reach})
  endforeach()
  list(REMOVE_DUPLICATES reach)
  set_property(GLOBAL PROPERTY STIRPEX_REACH_${layer} ${reach})
  set_property(GLOBAL PROPERTY STIRPEX_FOLDERS_${layer} ${arg_FOLDERS})
  set_property(GLOBAL PROPERTY STIRPEX_PCH_${layer} ${arg_PCH})
  set_property(GLOBAL APPEND PROPERTY STIRPEX_LAYERS ${layer})
  get_property(qt_layers GLOBAL PROPERTY STIRPEX_QT_LAYERS)
  set(uses_qt ${arg_QT})
  foreach(below IN LISTS reach)
    if(below IN_LIST qt_layers)
      set(uses_qt ON)
    endif()
  endforeach()
  if(uses_qt)
    set_property(GLOBAL APPEND PROPERTY STIRPEX_QT_LAYERS ${layer})
  endif()

  if(srcs)
    add_library(${target} STATIC ${srcs})
    set(scope PUBLIC)
    target_link_libraries(${target} PUBLIC ${STIRPEX_SYSTEM_LIBS} ${arg_LIBS})
    if(arg_QT)
      set_target_properties(${target} PROPERTIES AUTOMOC ON)
      target_link_libraries(${target} PRIVATE ${STIRPEX_QT_LIBS})
    endif()
    if(arg_PCH)
      target_precompile_headers(${target} PRIVATE ${arg_PCH})
    endif()
  else()
    add_library(${target} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${target} ${scope} ${roots} ${CMAKE_BINARY_DIR}/generated)
  foreach(below IN LISTS arg_BELOW)
    stirpex_link_layer(${target} ${scope} ${below})
  endforeach()
endfunction()

# Links a target to a layer (and so to the layers below it), every object file
# of each: see above why.
function(stirpex_link_layer target scope layer)
  get_target_property(type stirpex_${layer} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_link_libraries(${target} ${scope} stirpex_${layer}) # no code of its own yet
  else()
    target_link_libraries(${target} ${scope} "$<LINK_LIBRARY:WHOLE_ARCHIVE,stirpex_${layer}>")
  endif()
endfunction()

# The layer of a source folder (platform/gui, storage ...), empty for none.
function(stirpex_layer_of_folder out folder)
  get_property(layer GLOBAL PROPERTY STIRPEX_LAYER_OF_${folder})
  set(${out} ${layer} PARENT_SCOPE)
endfunction()

# The lowest layer that reaches every folder the given sources include (empty
# when one of them is left out of this build, as the window half may be), through
# the headers of tests/ and bench/ they include in turn (a library's headers
# include only their own layer and those below, which the build enforces).
function(stirpex_layer_of_sources out)
  set(pending ${ARGN})
  set(seen)
  set(needed)
  while(pending)
    list(POP_FRONT pending file)
    if(file IN_LIST seen OR NOT EXISTS ${file})
      continue()
    endif()
    list(APPEND seen ${file})
    file(STRINGS ${file} includes REGEX "^#include \"[^\"]+\"")
    get_filename_component(dir ${file} DIRECTORY)
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" name "${line}")
      get_property(file_layer GLOBAL PROPERTY STIRPEX_LAYER_OF_FILE_${name})
      if(file_layer)
        list(APPEND needed ${file_layer}) # a part of its folder that a higher layer builds
      elseif(name MATCHES "^(tests|bench)/")
        list(APPEND pending ${CMAKE_SOURCE_DIR}/${name})
      elseif(EXISTS ${dir}/${name})
        list(APPEND pending ${dir}/${name})
      else()
        string(REGEX MATCH "^(platform/[a-z_]+|[a-z_]+)/" folder "${name}")
        string(REGEX REPLACE "/$" "" folder "${folder}")
        stirpex_layer_of_folder(layer "${folder}")
        if(layer)
          list(APPEND needed ${layer})
        elseif(folder AND IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${folder})
          set(${out} "" PARENT_SCOPE) # a folder of a layer this build leaves out
          return()
        endif()
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES needed)
  get_property(layers GLOBAL PROPERTY STIRPEX_LAYERS)
  foreach(layer IN LISTS layers)
    get_property(reach GLOBAL PROPERTY STIRPEX_REACH_${layer})
    set(covers ON)
    foreach(need IN LISTS needed)
      if(NOT need IN_LIST reach)
        set(covers OFF)
      endif()
    endforeach()
    if(covers)
      set(${out} ${layer} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "No layer reaches every folder that ${ARGN} include")
endfunction()

# Whether a layer or one below it uses Qt (programs on it may drive Qt).
function(stirpex_layer_uses_qt out layer)
  get_property(qt_layers GLOBAL PROPERTY STIRPEX_QT_LAYERS)
  if(layer IN_LIST qt_layers)
    set(${out} ON PARENT_SCOPE)
  else()
    set(${out} OFF PARENT_SCOPE)
  endif()
endfunction()

# A program (test, fuzz target, benchmark) on one layer: it links that layer,
# sees the tests' include root, and may drive Qt where the layer uses it. On a
# layer without the window half, the build checks once it is linked that it
# needs no Qt and holds no application object (headless.cmake).
function(stirpex_program_on_layer target layer)
  stirpex_link_layer(${target} PRIVATE ${layer})
  stirpex_include_root(tests_root tests)
  target_include_directories(${target} PRIVATE ${tests_root})
  stirpex_layer_uses_qt(uses_qt ${layer})
  if(uses_qt)
    target_link_libraries(${target} PRIVATE ${STIRPEX_QT_LIBS})
  else()
    stirpex_headless_program(${target})
  endif()
endfunction()

# Compiles the files of a test program in a few groups, each group as one
# translation unit: the tests share one copy of the templates (GoogleTest's
# above all) that each file would otherwise instantiate and compile again. A
# file's group follows from its name alone, so adding a file never moves
# another: file-local names (helpers in an anonymous namespace) must differ
# from those of the other files of the group, and a clash names both files.
set(STIRPEX_UNITY_GROUPS 6)
function(stirpex_unity_groups target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  foreach(src IN LISTS ARGN)
    get_filename_component(name ${src} NAME)
    string(MD5 hash ${name})
    string(SUBSTRING ${hash} 0 2 byte)
    math(EXPR group "0x${byte} % ${STIRPEX_UNITY_GROUPS}")
    set_property(SOURCE ${src} TARGET_DIRECTORY ${target} PROPERTY UNITY_GROUP group${group})
  endforeach()
endfunction()
