#!/usr/bin/env bash
# Configures the build folder (default build) as the README's commands
# build it: line tables only (-g1), through the machine's compiler cache.
#   scripts/configure-build.sh [FOLDER]
# A new folder is made for Ninja: at two jobs it keeps both processors
# compiling to the end, where the Makefiles start a target's compiles only
# after the targets it links are linked. A folder configured before keeps
# the generator it was made with (CMake refuses to change it).
set -euo pipefail
cd "$(dirname "$0")/.."
folder=${1:-build}
generator=Ninja
if [ -f "$folder/CMakeCache.txt" ]; then
  generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$folder/CMakeCache.txt")
fi
# The compiler cache kept on the machine lets a later run, from any clone,
# compile only the sources that changed.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
# The toolkit's package looks for the keyboard library of its private
# interface, which nothing here uses, and says at each of its fourteen
# look-ups that it is missing: it is not looked for.
cmake -S . -B "$folder" -G "$generator" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
  -DCMAKE_DISABLE_FIND_PACKAGE_XKB=ON
