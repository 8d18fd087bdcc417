#!/usr/bin/env bash
# A compiler and linker launcher that logs the processor time (user and
# system seconds) of every compile and link to $VAKO_STEP_LOG, one line a
# step: user, system, when it started (seconds since the epoch), how long
# it ran (wall-clock seconds), the output file's full path. Measures where
# a build's processor time goes and what its last minutes wait for,
# without a compiler cache:
#   cmake ... -DCMAKE_CXX_COMPILER_LAUNCHER=scripts/timed-build-step.sh \
#             -DCMAKE_CXX_LINKER_LAUNCHER=scripts/timed-build-step.sh
#   VAKO_STEP_LOG=$PWD/steps.log cmake --build build
set -u
log=${VAKO_STEP_LOG:-/dev/null}
output=?
previous=
for argument in "$@"; do
  [ "$previous" = "-o" ] && output=$argument
  previous=$argument
done
times=$(mktemp)
started=$EPOCHREALTIME
/usr/bin/time -o "$times" -f "%U %S %e" "$@"
status=$?
case $output in /*) ;; *) output=$PWD/$output ;; esac
read -r user system wall < <(tail -n 1 "$times")
echo "$user $system $started $wall $output" >>"$log"
rm -f "$times"
exit $status
