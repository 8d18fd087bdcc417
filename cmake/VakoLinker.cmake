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

# The relative relocations of a program (one per pointer in its vtables and
# tables: 18,000 records of 24 bytes for the editor) are read by the loader
# at every start and stay resident. The GNU linker packs them into a bitmap
# a few kilobytes long and marks the program as needing a C library that
# reads that form (glibc 2.36); lld 14 packs them without the mark, which
# the loader refuses. Where the GNU linker packs them and a packed program
# runs here, vako_pack_relocations(target) links the target that way; else
# the target keeps the common linker.
set(VAKO_PACK_RELOCATIONS_OPTIONS -fuse-ld=bfd -Wl,-z,pack-relative-relocs)
if(NOT DEFINED VAKO_PACKED_RELOCATIONS_RUN)
  include(CheckCXXSourceRuns)
  set(CMAKE_REQUIRED_LINK_OPTIONS ${VAKO_PACK_RELOCATIONS_OPTIONS})
  check_cxx_source_runs([[
    struct Shape { virtual ~Shape() = default; virtual int Sides() const { return 0; } };
    struct Square : Shape { int Sides() const override { return 4; } };
    static const Square square;
    static const Shape* const shapes[] = {&square};
    int main() { return shapes[0]->Sides() == 4 ? 0 : 1; }
  ]] VAKO_PACKED_RELOCATIONS_RUN)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
endif()
function(vako_pack_relocations target)
  if(VAKO_PACKED_RELOCATIONS_RUN)
    target_link_options(${target} PRIVATE ${VAKO_PACK_RELOCATIONS_OPTIONS})
  endif()
endfunction()
