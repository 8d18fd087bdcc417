#!/usr/bin/env bash
# Kills the updater at every system call that can change an installation,
# and after random delays, each time on a fresh fake installation of old
# files, then runs it again; every second run must end with the three
# files new (the built editor, search library and launcher, byte for byte)
# and nothing else in their folders.
#
#   updater-kill-campaign.sh [--step N] [--random N] <ostrel> <vako> <libRuko.so> <ruko>
#
# --step N    kill only at every Nth of those calls (default 1: at all)
# --random N  runs killed after a random delay (default 40)
#
# The kills are strace's fault injection: SIGKILL on entry to the Nth call of
# one system call, so the call itself never runs. Ends with the counts; exits
# 1 on the first run that does not end well (its folder is kept and named),
# 77 when strace is missing or cannot trace.
set -euo pipefail

step=1 random_runs=40
while [ $# -gt 0 ]; do
  case $1 in
    --step) step=$2; shift 2 ;;
    --random) random_runs=$2; shift 2 ;;
    *) break ;;
  esac
done
if [ $# -ne 4 ]; then
  sed -n '2,/^set/p' "$0" | sed '$d' >&2
  exit 2
fi
ostrel=$1 editor=$2 library=$3 launcher=$4
if ! command -v strace >/dev/null || ! strace -qq -o /dev/null true 2>/dev/null; then
  echo "strace is missing or cannot trace here: campaign skipped" >&2
  exit 77
fi

# The calls that create, write, flush, link, rename, remove or close files,
# or change their owner, permissions, attributes or times.
calls=(openat open creat write pwrite64 writev fsync fdatasync fchown fchmod fsetxattr utimensat
       link linkat rename renameat renameat2 unlink unlinkat close flock)

work=$(mktemp -d)
keep=
trap '[ -n "$keep" ] || rm -rf "$work"' EXIT
export XDG_CONFIG_DIRS=$work/run/machine XDG_CONFIG_HOME=$work/run/user HOME=$work/run
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

# A fresh installation of old copies in $work/run.
fresh_installation() {
  rm -rf "$work/run"
  mkdir -p "$work/run/machine/Korvane Belstraden" "$work/run/editor" "$work/run/install"
  printf '[Path]\nInstPath=%s\nEditPath=%s\n' "$work/run/install" "$work/run/editor" \
    > "$work/run/machine/Korvane Belstraden/Ruko.conf"
  for file in editor/vako install/ruko install/libRuko.so; do
    printf 'old\0\001VAKO-VERSION-RECORD\001\n\\StringFileInfo\\041104B0\\FileVersion=2, 5, 0, 0\n\\VarFileInfo\\Translation=041104B0\n\001\n' \
      > "$work/run/$file"
  done
  chmod 755 "$work/run/editor/vako" "$work/run/install/ruko"
}

# Fails the campaign, keeping the folder of the run for a look.
fail() {
  keep=1
  cp -a "$work/run" "$work/failed"
  echo "FAILED after $1: $2 (the installation is kept in $work/failed)" >&2
  exit 1
}

# The run after a kill: it must end well, all new, nothing left beside.
check_rerun() {
  local status=0
  "$ostrel" /s 2>"$work/rerun.err" || status=$?
  if [ "$status" != 0 ] && [ "$status" != 1 ]; then
    fail "$1" "the rerun ended with $status: $(cat "$work/rerun.err")"
  fi
  cmp -s "$work/run/editor/vako" "$editor" || fail "$1" "the editor is not new"
  cmp -s "$work/run/install/libRuko.so" "$library" || fail "$1" "the search library is not new"
  cmp -s "$work/run/install/ruko" "$launcher" || fail "$1" "the launcher is not new"
  [ "$(ls -A "$work/run/editor")" = "vako" ] || fail "$1" "left in the editor folder: $(ls -A "$work/run/editor")"
  [ "$(ls -A "$work/run/install" | tr '\n' ' ')" = "libRuko.so ruko " ] \
    || fail "$1" "left in the installation folder: $(ls -A "$work/run/install")"
}

# Where a whole run makes each call: the numbers of its calls of each kind
# from the first that touches the installation on (before that the program
# is only being loaded).
fresh_installation
start=$(date +%s%N)
"$ostrel" /s 2>/dev/null
full_run_ms=$(( ($(date +%s%N) - start) / 1000000 ))
fresh_installation
strace -f -qq -o "$work/trace" -e trace="$(IFS=,; echo "${calls[*]}")" "$ostrel" /s
awk -v run="$work/run" '
  { call = $2; sub(/\(.*/, "", call); seen[call]++ }
  !started && index($0, run) { started = 1 }
  started { print call, seen[call] }' "$work/trace" > "$work/points"

killed=0 completed=0 point=0
while read -r call n; do
  point=$((point + 1))
  [ $(((point - 1) % step)) = 0 ] || continue
  fresh_installation
  # In a shell of its own, whose note of the kill goes nowhere.
  status=$(bash -c '"$@" >/dev/null 2>&1; echo $?' kill-at strace -f -qq -o /dev/null -e trace="$call" \
             -e inject="$call:signal=KILL:when=$n" "$ostrel" /s 2>/dev/null)
  if [ "$status" = 137 ]; then killed=$((killed + 1)); else completed=$((completed + 1)); fi
  check_rerun "a kill at $call call $n"
done < "$work/points"

delayed=0
for ((i = 0; i < random_runs; ++i)); do
  fresh_installation
  delay_ms=$((RANDOM % (full_run_ms + 1)))
  "$ostrel" /s >/dev/null 2>&1 & pid=$!
  sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
  if kill -KILL "$pid" 2>/dev/null; then delayed=$((delayed + 1)); fi
  wait "$pid" 2>/dev/null || true
  check_rerun "a kill after ${delay_ms} ms"
done

echo "updater kill campaign: $point calls of a run that touch the installation;" \
     "$killed runs killed at one, $completed ran past it," \
     "$delayed of $random_runs killed after a random delay (a whole run: ${full_run_ms} ms);" \
     "every rerun ended all new with nothing left"
