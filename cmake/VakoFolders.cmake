include(${CMAKE_CURRENT_LIST_DIR}/VakoUnity.cmake)

# One object library per source folder. Object libraries keep every object
# file of a folder in the programs that use it, so classes that register
# themselves for dynamic creation by name are always present. The sources are
# collected by glob so that adding a class needs no edit of the build files.
#
# A folder's sources compile as a unity build (cmake/VakoUnity.cmake), up
# to 32 sources a unit; the sources listed in VAKO_UNITY_APART on their own.
#
# The sources are compiled as they stand, or, where narrow literals must be
# escaped (VAKO_ESCAPE_NARROW_LITERALS), as copies made by
# scripts/escape-narrow-literals.py.
function(vako_compiled_sources out)
  if(NOT VAKO_ESCAPE_NARROW_LITERALS)
    set(${out} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(script ${PROJECT_SOURCE_DIR}/scripts/escape-narrow-literals.py)
  set(copies)
  foreach(source IN LISTS ARGN)
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    set(copy ${PROJECT_BINARY_DIR}/escaped/${relative})
    get_filename_component(folder ${copy} DIRECTORY)
    add_custom_command(OUTPUT ${copy}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND Python3::Interpreter ${script} ${source} ${copy}
      DEPENDS ${source} ${script}
      VERBATIM)
    list(APPEND copies ${copy})
  endforeach()
  set(${out} ${copies} PARENT_SCOPE)
endfunction()

function(vako_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PUBLIC_DEPS;SOURCES;EXCLUDE" ${ARGN})
  # SOURCES names the folder's sources when one folder holds two libraries;
  # EXCLUDE leaves out the ones the other library has.
  if(ARG_SOURCES)
    list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE globbed)
  else()
    file(GLOB globbed CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM globbed ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  vako_compiled_sources(sources ${globbed})
  if(sources)
    add_library(${name} OBJECT ${sources})
    vako_unity_build(${name} ${VAKO_LIBRARY_UNITY_BATCH} ${VAKO_UNITY_APART})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
  else()
    # A folder without sources yet still carries its dependencies.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_DEPS} ${ARG_DEPS})
  endif()
  # Object files are not passed on transitively: remember which folder
  # libraries this one stands on, so vako_link can link them all.
  set(closure ${name})
  foreach(dep IN LISTS ARG_PUBLIC_DEPS ARG_DEPS)
    if(TARGET ${dep})
      get_target_property(dep_closure ${dep} VAKO_OBJECT_CLOSURE)
      if(dep_closure)
        list(APPEND closure ${dep_closure})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES closure)
  set_target_properties(${name} PROPERTIES VAKO_OBJECT_CLOSURE "${closure}")
endfunction()

# Links a program or shared library with folder libraries and everything
# they stand on.
function(vako_link target)
  set(all)
  foreach(lib IN LISTS ARGN)
    get_target_property(closure ${lib} VAKO_OBJECT_CLOSURE)
    if(closure)
      list(APPEND all ${closure})
    else()
      list(APPEND all ${lib})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES all)
  target_link_libraries(${target} PRIVATE ${all})
endfunction()

# One GoogleTest program per test folder; every *_test.cpp in it is part of it.
# The test files compile as a unity build (cmake/VakoUnity.cmake), up to
# 16 files a unit: a test file whose file-local names (helpers, fixtures, constants,
# macros) would meet a neighbour's in a batch holds them in a namespace of
# its own, or is named in APART and compiled on its own (parsing the
# project's headers once more for it).
# VAKO_TEST_UNITY_BATCH=1 compiles every file on its own.
function(vako_folder_tests name)
  cmake_parse_arguments(ARG "" "" "LIBS;APART" ${ARGN})
  file(GLOB globbed CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT globbed)
    return()
  endif()
  vako_compiled_sources(sources ${globbed})
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  vako_link(${name} ${ARG_LIBS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE VAKO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  # The test files themselves without optimisation: most of a test
  # batch's time is code generation, which -O0 halves against -O1; the
  # code they test is compiled as the programs ship it.
  vako_test_optimisation(${name})
  set(apart_paths)
  foreach(apart IN LISTS ARG_APART)
    set(path ${CMAKE_CURRENT_SOURCE_DIR}/${apart})
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "${name}: ${apart} is listed apart but is not in ${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    list(APPEND apart_paths ${path})
  endforeach()
  vako_unity_build(${name} ${VAKO_TEST_UNITY_BATCH} ${apart_paths})
  # The folder's file may set the program's character set after this call.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL vako_test_precompiled_header [[${name}]])")
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
