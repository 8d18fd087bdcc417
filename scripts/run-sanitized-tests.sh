#!/usr/bin/env bash
# Builds everything with the address and undefined-behaviour checks
# (VAKO_SANITIZE) in build-asan and runs every test there, the screen checks
# and the fuzz replays included, leak checking on.
#   scripts/run-sanitized-tests.sh [CTEST-ARGUMENTS...]
# JOBS sets the number of parallel compilations and tests (all cores unless
# given).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build-asan -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DVAKO_SANITIZE=ON \
  -DVAKO_BUILD_BENCH=ON  # a check of the export runs a benchmark program
cmake --build build-asan -j"$jobs"
# A finding ends the program with a status of its own (the options and why
# they are so: scripts/sanitizer-options.sh).
# shellcheck source=sanitizer-options.sh
source scripts/sanitizer-options.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-asan --output-on-failure -j"$jobs" "$@"
