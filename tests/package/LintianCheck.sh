#!/usr/bin/env bash
# lintian on the package: no error, and no warning beyond the known ones
# listed here with their reasons.
#   LintianCheck.sh PACKAGE.deb REPORT-FILE
set -euo pipefail
deb=$1
report=$2
fail() { echo "LintianCheck: $1" >&2; exit 1; }
# CPack's maintainer scripts run ldconfig for the package's libraries; the
# package is no upload to Debian, so its changelog closes no bug; the
# copyright file gives the notice as the project states it, with no year.
known='maintscript-calls-ldconfig|initial-upload-closes-no-bugs|copyright-without-copyright-notice'
lintian --fail-on error "$deb" > "$report" 2>&1 || { cat "$report" >&2; fail "lintian finds errors in $deb"; }
unknown=$(grep '^W:' "$report" | grep -Ev "^W: [^ ]+: ($known)( |$)" || true)
[ -z "$unknown" ] || { echo "$unknown" >&2; fail "lintian warns of more than the known faults of $deb"; }
echo "LintianCheck: no errors, $(grep -c '^W:' "$report") known warnings ($report)"
