# Precompiled headers of the programs and benchmarks compiled a source at
# a time (GCC).
#
# The standard library's headers take about 3 s of processor time to parse
# at the build's flags, which every benchmark and one-source program parses
# again; from a precompiled header they cost about a second. They are
# precompiled once for each group of options a compile must share with the
# header it starts from (GCC refuses one made otherwise, and -Winvalid-pch
# says why): the narrow character set (code page 932 or UTF-8) and whether
# the code is position-independent. Each group's header is an object
# library of its own that every target of the group reuses.
#
# Only the build's own options: a target compiled with options of its own
# (the fuzz harnesses' checks and level) parses its headers as before, and
# so does a source whose character set differs from its target's. The test
# programs start from the test framework's header instead
# (cmake/VakoUnity.cmake). With clang every target would have to make its
# own, which costs more than it saves, so none is made.

# The headers most of the project's sources include, heavy ones first.
set(VAKO_PRECOMPILED_STANDARD_HEADERS
  <algorithm> <filesystem> <functional> <map> <memory> <optional> <set>
  <string> <string_view> <unordered_map> <vector> <array> <utility>
  <cerrno> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <new>)

# The object library that makes the precompiled header of one group of
# options, made on first use; its name in out. charset is CP932 or UTF-8,
# pic whether the code is position-independent.
function(vako_library_pch out charset pic)
  set(name vako_pch_${charset})
  if(pic)
    string(APPEND name _pic)
  endif()
  string(MAKE_C_IDENTIFIER ${name} name)
  set(${out} ${name} PARENT_SCOPE)
  if(TARGET ${name})
    return()
  endif()
  vako_precompiled_header_library(${name} ${charset})
  if(pic)
    set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  endif()
  target_precompile_headers(${name} PRIVATE ${VAKO_PRECOMPILED_STANDARD_HEADERS})
endfunction()

# Whether target is compiled with the build's own options only (beside its
# character set, position independence and warnings), so a precompiled
# header of its group fits it. A target that does not parses its headers
# itself, as before (GCC would refuse the header and say so).
function(vako_compiled_with_build_options out target)
  set(${out} FALSE PARENT_SCOPE)
  get_directory_property(build_options DIRECTORY ${PROJECT_SOURCE_DIR} COMPILE_OPTIONS)
  get_target_property(options ${target} COMPILE_OPTIONS)
  if(options)
    list(REMOVE_ITEM options ${build_options})
    list(FILTER options EXCLUDE REGEX "^(-fexec-charset=.*|-W.*|-fPIC)$")
    if(options)
      return()
    endif()
  endif()
  # Nor options a library it links passes on (GLib's -pthread).
  get_target_property(links ${target} LINK_LIBRARIES)
  foreach(link IN LISTS links)
    if(TARGET ${link})
      get_target_property(passed ${link} INTERFACE_COMPILE_OPTIONS)
      list(FILTER passed EXCLUDE REGEX "^-fPIC$")
      if(passed)
        return()
      endif()
    endif()
  endforeach()
  set(${out} TRUE PARENT_SCOPE)
endfunction()

# Whether target links the toolkit directly, which makes its code
# position-independent.
function(vako_links_toolkit out target)
  get_target_property(links ${target} LINK_LIBRARIES)
  set(${out} FALSE PARENT_SCOPE)
  foreach(link IN LISTS links)
    if(link MATCHES "^Qt6::")
      set(${out} TRUE PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# Gives target the precompiled header of its group.
function(vako_precompile_target_headers target)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(OBJECT_LIBRARY|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
    return()
  endif()
  get_target_property(imported ${target} IMPORTED)
  get_target_property(own ${target} PRECOMPILE_HEADERS)
  get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
  if(imported OR own OR reused OR target MATCHES "^vako_(test_)?pch_")
    return()
  endif()
  # A unity batch spends most of its time generating code and parses its
  # headers once anyway: loading the header took about as long as the
  # parse it spared (the folder libraries' batches compiled no faster).
  get_target_property(batched ${target} VAKO_UNITY_BATCH)
  if(batched)
    return()
  endif()
  vako_compiled_with_build_options(plain ${target})
  if(NOT plain)
    return()
  endif()
  vako_target_charset(charset ${target})
  vako_links_toolkit(toolkit ${target})
  get_target_property(pic ${target} POSITION_INDEPENDENT_CODE)
  if(toolkit OR type MATCHES "^(SHARED|MODULE)_LIBRARY$")
    set(pic ON)
  endif()
  vako_library_pch(pch ${charset} "${pic}")
  vako_cache_with_precompiled_header(${target})
  target_precompile_headers(${target} REUSE_FROM ${pch})
  # A source compiled with another character set than its target's parses
  # its headers itself. (Source properties belong to the folder that set
  # them.)
  get_target_property(sources ${target} SOURCES)
  get_target_property(folder ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<")
      continue()
    endif()
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${folder})
    get_source_file_property(source_options ${source} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
    if(source_options MATCHES "-fexec-charset=([^;]+)" AND NOT CMAKE_MATCH_1 STREQUAL charset)
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

# Gives every target of folder and the folders under it the precompiled
# header of its group; called once every folder's file is read.
function(vako_precompile_headers folder)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    return()
  endif()
  get_directory_property(targets DIRECTORY ${folder} BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    vako_precompile_target_headers(${target})
  endforeach()
  get_directory_property(subfolders DIRECTORY ${folder} SUBDIRECTORIES)
  foreach(subfolder IN LISTS subfolders)
    vako_precompile_headers(${subfolder})
  endforeach()
endfunction()
