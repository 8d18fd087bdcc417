# Every test program, program and library links the object files of the
# layers it stands on: the GNU linker's default (ld.bfd) takes about three
# times the processor time lld needs for the same output, so lld links them
# where the compiler can use it (scripts/setup.sh installs it). lld keeps
# to the version scripts of the shared libraries exactly (gold leaves some
# of the standard library's weak symbols exported).
# VAKO_LINKER=default keeps the compiler's own choice.
set(VAKO_LINKER lld CACHE STRING "Linker for -fuse-ld= (default: the compiler's own)")
if(NOT VAKO_LINKER STREQUAL "default")
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=${VAKO_LINKER}" VAKO_LINKER_WORKS)
  if(VAKO_LINKER_WORKS)
    add_link_options(-fuse-ld=${VAKO_LINKER})
  endif()
endif()
