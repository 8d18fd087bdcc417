#!/usr/bin/env bash
# The copies an updater carries (its .ostrel_carried section, read with
# readelf) may not be larger than the installation's editor, search library
# and launcher together: the updater is no larger than the programs it
# carries and its own code.
#   CarriedSizeCheck.sh OSTREL PROGRAMS-FOLDER
set -euo pipefail
[ $# = 2 ] || { sed -n '2,/^set/p' "$0" | sed '$d' >&2; exit 2; }
ostrel=$1 programs=$2
fail() { echo "CarriedSizeCheck: $1" >&2; exit 1; }
carried=$(readelf -SW "$ostrel" | sed -n 's/^ *\[ *[0-9]*\] \.ostrel_carried  *[A-Z]*  *[0-9a-f]*  *[0-9a-f]*  *\([0-9a-f]*\) .*/\1/p')
[ -n "$carried" ] || fail "$ostrel has no .ostrel_carried section"
carried=$((16#$carried))
programs_size=$(( $(stat -c %s "$programs/vako") + $(stat -c %s "$programs/libRuko.so") + $(stat -c %s "$programs/ruko") ))
[ "$carried" -le "$programs_size" ] ||
    fail "$ostrel carries $carried bytes, more than the $programs_size bytes of the programs it carries"
echo "CarriedSizeCheck: $ostrel carries the programs in $carried of their $programs_size bytes"
