# shellcheck shell=bash
# Sourced by the checks that start a program and expect a status of its
# own: whether what the program wrote on standard error (the file $1)
# holds a sanitizer's report, a finding or the checker's own fault, whose
# end a check must never take for the program's close.
sanitizer_report() {
  grep -qE "ERROR: [A-Za-z]+Sanitizer|Sanitizer has encountered a fatal error|runtime error:" "$1"
}
