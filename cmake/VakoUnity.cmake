# Unity builds: a batch of a target's sources compiled as one translation
# unit, which parses the headers they share (the standard library's, the
# toolkit's, the test framework's, the project's) once per batch instead of
# once per source.
#
# In a batch, a helper, fixture, constant or macro of one source is seen by
# the sources after it. Sources whose file-local names would meet a
# neighbour's are compiled on their own: the test programs' are named in
# APART of their folder's vako_folder_tests, the libraries' in
# VAKO_UNITY_APART below. Sources with options of their own are compiled
# on their own anyway. The test unity_local_names (scripts/unity-local-names.py) fails
# when two sources of one target define the same file-local name, so a new
# clash is seen before it can change which helper a source calls.
set(VAKO_LIBRARY_UNITY_BATCH 32 CACHE STRING "Library sources per unity batch (1: no unity build)")
set(VAKO_TEST_UNITY_BATCH 16 CACHE STRING "Test files per unity batch (1: no unity build)")

# Library sources compiled on their own, outside the unity batches: the
# convert-enable check includes a type whose name another source's headers
# give to another type. Every other library source batches: a file-local
# name that a neighbour also defines is named apart instead.
set(VAKO_UNITY_APART ${PROJECT_SOURCE_DIR}/search/printgen/ConvertEnableChecker.cpp)

# Turns on the unity build of target, batch sources a unit; the sources in
# ARGN (full paths of the source tree) are compiled on their own.
#
# The batches are written here rather than by CMake's UNITY_BUILD, whose
# batches include their sources by absolute paths: a clone at another path
# then compiles other text, and the compiler cache finds it only after
# running the preprocessor. Here a batch includes its sources by paths
# relative to itself, the same in every clone. The batches are written once
# the folder's file is read, when every source's own options are known.
function(vako_unity_build target batch)
  if(NOT batch GREATER 1)
    return()
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # A batch includes the sources, so the compiler takes their classes
    # with members of types in anonymous namespaces for types of a header.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
  set(apart)
  foreach(path IN LISTS ARGN)
    if(VAKO_ESCAPE_NARROW_LITERALS)
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
      set(path ${PROJECT_BINARY_DIR}/escaped/${relative})
    endif()
    list(APPEND apart ${path})
  endforeach()
  set_target_properties(${target} PROPERTIES VAKO_UNITY_BATCH ${batch} VAKO_UNITY_APART "${apart}")
  cmake_language(EVAL CODE "cmake_language(DEFER CALL vako_write_unity_batches [[${target}]])")
endfunction()

# Whether source joins a batch: a C++ source not named apart and without
# definitions or include folders of its own (those need a command line of
# their own, as in CMake's unity builds). Sources with options of their own
# join batches of sources with the same options; out_options names them.
function(vako_unity_candidate out out_options source apart)
  set(${out} FALSE PARENT_SCOPE)
  set(${out_options} "" PARENT_SCOPE)
  if(NOT source MATCHES "\\.(cpp|cxx|cc)$" OR source IN_LIST apart)
    return()
  endif()
  foreach(property IN ITEMS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES
                            HEADER_FILE_ONLY SKIP_UNITY_BUILD_INCLUSION)
    get_source_file_property(value ${source} ${property})
    if(value)
      return()
    endif()
  endforeach()
  get_source_file_property(options ${source} COMPILE_OPTIONS)
  if(options)
    set(${out_options} "${options}" PARENT_SCOPE)
  endif()
  set(${out} TRUE PARENT_SCOPE)
endfunction()

# Writes target's batches (CMakeFiles/<target>.dir/Unity/unity_<n>_cxx.cxx,
# the sources in the target's order) and compiles them in place of their
# sources. Sources with options of their own (another character set) make
# batches of their own, compiled with those options; one such source
# alone is compiled as it stands. A batch is rewritten only when its text
# changes, so a new configure recompiles nothing.
function(vako_write_unity_batches target)
  get_target_property(batch ${target} VAKO_UNITY_BATCH)
  get_target_property(apart ${target} VAKO_UNITY_APART)
  get_target_property(sources ${target} SOURCES)
  get_target_property(binary ${target} BINARY_DIR)
  set(folder ${binary}/CMakeFiles/${target}.dir/Unity)
  # A batch's sources are marked as not compiled on their own, a mark the
  # whole folder shares: a source another target of the folder compiles
  # too stays out of the batches.
  set(shared)
  get_property(neighbours DIRECTORY PROPERTY BUILDSYSTEM_TARGETS)
  list(REMOVE_ITEM neighbours ${target})
  foreach(neighbour IN LISTS neighbours)
    get_target_property(neighbour_sources ${neighbour} SOURCES)
    foreach(source IN LISTS neighbour_sources)
      if(NOT source MATCHES "^\\$<")
        get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND shared ${source})
      endif()
    endforeach()
  endforeach()
  list(APPEND apart ${shared})
  # The members of each group of same options, the plain sources first.
  set(groups plain)
  set(members_plain)
  foreach(source IN LISTS sources)
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    vako_unity_candidate(candidate options ${source} "${apart}")
    if(NOT candidate)
      continue()
    endif()
    set(group plain)
    if(options)
      string(MAKE_C_IDENTIFIER "${options}" group)
      if(NOT group IN_LIST groups)
        list(APPEND groups ${group})
        set(members_${group})
        set(options_${group} "${options}")
      endif()
    endif()
    list(APPEND members_${group} ${source})
  endforeach()
  set(index 0)
  foreach(group IN LISTS groups)
    list(LENGTH members_${group} count)
    if(NOT group STREQUAL "plain" AND count LESS 2)
      continue()
    endif()
    # As few batches as the size allows, of even sizes: 34 sources at 32
    # a batch make two of 17, not one of 32 that the build waits for and
    # one of 2.
    math(EXPR batches "(${count} + ${batch} - 1) / ${batch}")
    math(EXPR size "(${count} + ${batches} - 1) / ${batches}")
    set(first 0)
    while(first LESS count)
      math(EXPR last "${first} + ${size} - 1")
      if(last GREATER_EQUAL count)
        math(EXPR last "${count} - 1")
      endif()
      set(text "// Unity batch ${index} of ${target}: its sources by paths relative to this file.\n")
      set(included)
      foreach(position RANGE ${first} ${last})
        list(GET members_${group} ${position} source)
        file(RELATIVE_PATH relative ${folder} ${source})
        string(APPEND text "#include \"${relative}\"\n")
        list(APPEND included ${source})
      endforeach()
      set(unit ${folder}/unity_${index}_cxx.cxx)
      file(CONFIGURE OUTPUT ${unit} CONTENT "${text}" @ONLY)
      target_sources(${target} PRIVATE ${unit})
      # The batch's sources may be made by the build (escaped copies): the
      # batch waits for them.
      set_source_files_properties(${unit} PROPERTIES OBJECT_DEPENDS "${included}")
      if(NOT group STREQUAL "plain")
        set_source_files_properties(${unit} PROPERTIES COMPILE_OPTIONS "${options_${group}}")
      endif()
      set_source_files_properties(${included} PROPERTIES HEADER_FILE_ONLY ON)
      math(EXPR index "${index} + 1")
      math(EXPR first "${last} + 1")
    endwhile()
  endforeach()
endfunction()

# ccache takes a compile that makes or uses a precompiled header only when
# allowed to leave out the macros the header was made with and the time
# macros (the header's own bytes are hashed all the same); otherwise every
# test source would be compiled again by every build, from every clone.
function(vako_cache_with_precompiled_header target)
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "env;CCACHE_SLOPPINESS=pch_defines,time_macros;${CMAKE_CXX_COMPILER_LAUNCHER}")
  endif()
endfunction()

# The test framework's header takes longer to parse than most test files
# take to compile: it is precompiled once for each narrow character set the
# test programs compile with, with the test programs' options, and every
# test program's sources start from it. (GCC takes a precompiled header made
# under other macro definitions as long as the header uses none of them;
# clang does not, so there each test program makes its own.) A source with
# another character set than its program's starts from the header made for
# its own: GCC refuses one made for another (-Winvalid-pch says so) and
# would parse the header once more for every such source.
function(vako_test_precompiled_header target)
  vako_cache_with_precompiled_header(${target})
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h>)
    return()
  endif()
  get_target_property(options ${target} COMPILE_OPTIONS)
  set(charset CP932)
  if("-fexec-charset=UTF-8" IN_LIST options)
    set(charset UTF-8)
  endif()
  vako_test_pch_for_charset(pch ${charset})
  target_precompile_headers(${target} REUSE_FROM ${pch})
  target_compile_options(${target} PRIVATE -fPIC)
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    get_source_file_property(source_options ${source} COMPILE_OPTIONS)
    get_source_file_property(batched ${source} HEADER_FILE_ONLY)
    if(batched OR NOT source_options MATCHES "-fexec-charset=([^;]+)")
      continue()
    endif()
    set(own ${CMAKE_MATCH_1})
    if(own STREQUAL charset)
      continue()
    endif()
    vako_test_pch_for_charset(own_pch ${own})
    get_target_property(own_folder ${own_pch} BINARY_DIR)
    set(header ${own_folder}/CMakeFiles/${own_pch}.dir/cmake_pch.hxx)
    set_source_files_properties(${source} PROPERTIES
      SKIP_PRECOMPILE_HEADERS ON
      COMPILE_OPTIONS "${source_options};-Winvalid-pch;-include;${header}")
    set_property(SOURCE ${source} APPEND PROPERTY OBJECT_DEPENDS ${header}.gch)
    add_dependencies(${target} ${own_pch})
  endforeach()
endfunction()

# The test files' optimisation level, given to the headers they start from
# too. Without line tables as well: a failing test names its file and line
# from the framework's macros, not from debug information, and the line
# tables of the many small test classes cost their compiles time. The
# sanitized build keeps them: its reports name the test file's lines.
# The checked buffer calls need optimisation (cmake/VakoHardening.cmake).
function(vako_test_optimisation target)
  if(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$")
    target_compile_options(${target} PRIVATE -O0 -U_FORTIFY_SOURCE)
    if(NOT VAKO_SANITIZE)
      target_compile_options(${target} PRIVATE -g0)
    endif()
  endif()
endfunction()

# The object library that makes the precompiled test framework header for
# one narrow character set, made on first use; its name in out.
function(vako_test_pch_for_charset out charset)
  string(MAKE_C_IDENTIFIER "vako_test_pch_${charset}" pch)
  set(${out} ${pch} PARENT_SCOPE)
  if(TARGET ${pch})
    return()
  endif()
  set(anchor ${PROJECT_BINARY_DIR}/${pch}.cpp)
  file(CONFIGURE OUTPUT ${anchor} CONTENT "// The precompiled test framework header's own source.\n")
  add_library(${pch} OBJECT ${anchor})
  vako_cache_with_precompiled_header(${pch})
  target_link_libraries(${pch} PRIVATE GTest::gtest)
  target_precompile_headers(${pch} PRIVATE <gtest/gtest.h>)
  target_compile_options(${pch} PRIVATE -fexec-charset=${charset})
  # GCC refuses a header precompiled at another optimisation level.
  vako_test_optimisation(${pch})
  # Code for a shared library or not must match too; the toolkit makes
  # the programs that use it position-independent (-fPIC, which a
  # program's own -fPIE setting would not match), so all are.
  target_compile_options(${pch} PRIVATE -fPIC)
endfunction()
