#!/usr/bin/env bash
# Builds everything with the address and undefined-behaviour checks
# (VAKO_SANITIZE) in build-asan and runs every test there, the screen checks
# and the fuzz replays included. Leak checking is on; only the toolkit's and
# fontconfig's own leaks are suppressed (tests/support/sanitizer-leaks.supp).
#   scripts/run-sanitized-tests.sh [CTEST-ARGUMENTS...]
# JOBS sets the number of parallel compilations and tests (all cores unless
# given).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B build-asan -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DVAKO_SANITIZE=ON
cmake --build build-asan -j"$jobs"
# A finding ends the program with a failure: undefined behaviour halts
# (it would only be printed otherwise), and a leak fails the exit status.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_init_order=1:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/support/sanitizer-leaks.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-asan --output-on-failure -j"$jobs" "$@"
