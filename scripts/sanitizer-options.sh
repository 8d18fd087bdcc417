# The sanitizers' options of the sanitized test command, sourced by
# scripts/run-sanitized-tests.sh and by the check that a sanitizer's end
# is told from a program's own (tests/support/SanitizerEndCheck.sh).
# Leak checking is on; only the toolkit's and fontconfig's own leaks are
# suppressed (tests/support/sanitizer-leaks.supp).
# - A finding ends the program with a failure: undefined behaviour halts
#   (it would only be printed otherwise), and a leak fails the exit status.
# - That failure is a status of its own, VAKO_SANITIZER_STATUS, which no
#   program of the suite ends with: a report is never taken for the
#   failure a check expects (the launcher ends with 1 when its wizard is
#   closed; a sanitizer's default status is 1 too).
# - The leak checker leaves __tls_get_addr alone: intercepted, its tracer
#   faults at exit on the launcher's threads ("Tracer caught signal 11")
#   and the leak check ends without having run.
# shellcheck shell=bash
vako_sanitizer_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export VAKO_SANITIZER_STATUS=86
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_init_order=1:detect_stack_use_after_return=0:intercept_tls_get_addr=0:exitcode=$VAKO_SANITIZER_STATUS"
export LSAN_OPTIONS="suppressions=$vako_sanitizer_root/tests/support/sanitizer-leaks.supp:print_suppressions=0:exitcode=$VAKO_SANITIZER_STATUS"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:exitcode=$VAKO_SANITIZER_STATUS"
unset vako_sanitizer_root
