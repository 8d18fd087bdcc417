#!/usr/bin/env bash
# Installs what the project needs, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
# Each phase says how long it took: the figures the README's promise of
# the test command's time is checked against.
phase_start=$SECONDS
phase_done() {
  echo "run-tests: $1 took $((SECONDS - phase_start)) s"
  phase_start=$SECONDS
}
bash scripts/setup.sh --build
phase_done "set-up (the build's packages)"
# What only the tests and the package check use is installed while the
# build compiles, at a lower priority than the compiles. dpkg unpacks one
# package at a time: after the build it would keep one processor busy and
# leave the other idle, and given only idle processors (SCHED_IDLE) beside
# a build that keeps both busy, most of it waited for the build's end. Its
# output is kept and shown once it ends; a failure stops the command
# before the tests.
test_setup_log=$(mktemp "${TMPDIR:-/tmp}/vako-test-setup.XXXXXX")
(
  started=$SECONDS
  status=0
  nice -n 10 bash scripts/setup.sh --tests || status=$?
  echo "run-tests: installing the tests' packages took $((SECONDS - started)) s beside the build"
  exit "$status"
) > "$test_setup_log" 2>&1 &
test_setup=$!
# dpkg must never be left half way: whatever ends this command waits for
# the installation first.
wait_for_test_setup() {
  [ -n "$test_setup" ] || return 0
  local status=0
  wait "$test_setup" || status=$?
  test_setup=
  cat "$test_setup_log"
  rm -f "$test_setup_log"
  return "$status"
}
trap 'wait_for_test_setup || true' EXIT
# Line tables only (-g1): stack traces of failures and of the sanitizer
# checks keep their files and lines, and the test programs compile in
# about two thirds of the time full debug information takes.
bash scripts/configure-build.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake --build build -j"$(nproc)"
phase_done build
if ! wait_for_test_setup; then
  echo "run-tests: installing the tests' packages failed (apt's output above)" >&2
  exit 1
fi
phase_done "set-up (the tests' packages, waited for after the build)"
export QT_QPA_PLATFORM=offscreen
# One test more than processors: the screen and document checks spend part
# of their time waiting for windows, LibreOffice and Chromium, which another
# test's processor time fills.
ctest --test-dir build --output-on-failure -j"$(($(nproc) + 1))"
phase_done tests
# The Debian package: made by cpack, installed with apt (into a
# copy-on-write view of this machine), used from its installed paths and
# removed again (scripts/package-test.sh; skipped, exit 77, without root).
status=0
bash scripts/package-test.sh build || status=$?
phase_done "package check"
[ "$status" = 0 ] || [ "$status" = 77 ] || exit "$status"
