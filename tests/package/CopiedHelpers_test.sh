#!/usr/bin/env bash
# The bare-root check's list of helpers: whole for the sources as they are,
# and the check names the file when a helper is missing or one it sources
# is left off the list.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
sources=$(cd "$here/../.." && pwd)
# shellcheck source=CopiedHelpers.sh
source "$here/CopiedHelpers.sh"
fail() { echo "CopiedHelpers_test: $1" >&2; exit 1; }

check_copied_helpers "$sources" "${bare_root_helpers[@]}" || fail "the list is not whole for the sources"

without_wait=()
for helper in "${bare_root_helpers[@]}"; do
    [ "$helper" = tests/support/WaitFor.sh ] || without_wait+=("$helper")
done
message=$(check_copied_helpers "$sources" "${without_wait[@]}" 2>&1) && fail "a list without WaitFor.sh passed"
[[ $message == *"sources tests/support/WaitFor.sh"* ]] || fail "the message does not name WaitFor.sh: $message"

message=$(check_copied_helpers "$sources" "${bare_root_helpers[@]}" tests/package/NoSuchHelper.sh 2>&1) &&
    fail "a missing helper passed"
[[ $message == *"missing helper: tests/package/NoSuchHelper.sh"* ]] || fail "the message does not name the file: $message"
echo "CopiedHelpers_test: passed"
