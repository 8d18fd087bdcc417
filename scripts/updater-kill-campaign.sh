#!/usr/bin/env bash
# Strikes the updater with faults at the system calls that can change an
# installation, each time on a fresh fake installation of old files, then
# runs it again without faults; that run must end with the three files new
# (the built editor, search library and launcher, byte for byte) and nothing
# else in their folders. The faults:
#   - one: a kill, EIO or ENOSPC at each call, and kills after random delays;
#   - two in one run: a failed call (EIO or ENOSPC), then a kill or EIO at
#     each later call of that run;
#   - two in a row: any one, then a kill, EIO or ENOSPC at each call of the
#     next run up to the end of its recovery of the first.
# All of it twice, both at once in folders of their own: on the file system
# as it is, and as one that cannot make files without a name (O_TMPFILE
# refused). Last, journals written by
# someone else (naming files outside the installation, or staged and kept
# names that are links or second names of another installation's editor)
# must be refused with nothing changed, and so must an editor that is a
# link to the launcher or a second name of it. The installations live in
# memory where the machine has a file system there (/dev/shm, a tmpfs
# temporary folder): the calls are made and struck as on a disk, but no
# run waits on it.
#
#   updater-kill-campaign.sh [--step N] [--second N] [--random N] <ostrel> <vako> <libRuko.so> <ruko>
#
# --step N    strike the first fault only at every Nth call (default 1: at all)
# --second N  strike the second only at every Nth call after the first or of
#             the next run's recovery, others for each first (default 1)
# --random N  runs killed after a random delay, per file system (default 40)
#
# The faults are strace's injection on entry to the Nth call of one system
# call, so the call itself never runs: SIGKILL, or the error returned. Ends
# with the counts of final runs that left the files not all new (broken),
# that ended with an error (stuck) or that left other files beside them
# (stray), refused runs that changed something or ended otherwise counting
# as broken; exits 1 when any is not 0 (the first such folder is kept and
# named), 77 when strace or a C compiler is missing or strace cannot trace.
set -euo pipefail

step=1 second=1 random_runs=40
while [ $# -gt 0 ]; do
  case $1 in
    --step) step=$2; shift 2 ;;
    --second) second=$2; shift 2 ;;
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
if ! command -v "${CC:-cc}" >/dev/null; then
  echo "no C compiler for the file system without unnamed files: campaign skipped" >&2
  exit 77
fi

# The calls that create, write, flush, link, rename, remove or close files,
# or change their owner, permissions, attributes or times.
calls=(openat open creat write pwrite64 writev fsync fdatasync fchown fchmod fsetxattr utimensat futimesat
       link linkat rename renameat renameat2 unlink unlinkat close flock ftruncate)

memory=${TMPDIR:-/tmp}
for folder in /dev/shm /tmp; do
  if [ "$(stat -f -c %T "$folder" 2>/dev/null)" = tmpfs ] && [ -w "$folder" ]; then
    memory=$folder
    break
  fi
done
root=$(mktemp -d -p "$memory")
# The preloaded library stays on the disk: a memory file system may be
# mounted where no code may be mapped from it.
code=$(mktemp -d)
keep=
trap '[ -n "$keep" ] || rm -rf "$root"; rm -rf "$code"' EXIT
# The folder of the runs: $work/run holds the installation.
use_folder() {
  work=$1
  mkdir -p "$work"
  export XDG_CONFIG_DIRS=$work/run/machine XDG_CONFIG_HOME=$work/run/user HOME=$work/run
}
use_folder "$root"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

# A file system that cannot make files without a name, as seen by the
# updater: every open asking for one fails with EOPNOTSUPP.
cat > "$code/unnamed-refused.c" <<'EOF'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>

#define REFUSING(name, ...)                                                    \
  int name(__VA_ARGS__, int flags, ...)                                        \
  {                                                                            \
    va_list more;                                                              \
    va_start(more, flags);                                                     \
    mode_t mode = va_arg(more, mode_t);                                        \
    va_end(more);                                                              \
    if ((flags & O_TMPFILE) == O_TMPFILE) {                                    \
      errno = EOPNOTSUPP;                                                      \
      return -1;                                                               \
    }                                                                          \
    static int (*real)(__VA_ARGS__, int, ...);                                 \
    if (!real)                                                                 \
      real = (int (*)(__VA_ARGS__, int, ...))dlsym(RTLD_NEXT, #name);          \
    return real(ARGUMENTS, flags, mode);                                       \
  }
#define ARGUMENTS path
REFUSING(open, const char* path)
REFUSING(open64, const char* path)
#undef ARGUMENTS
#define ARGUMENTS dir, path
REFUSING(openat, int dir, const char* path)
REFUSING(openat64, int dir, const char* path)
EOF
"${CC:-cc}" -shared -fPIC -O2 -o "$code/unnamed-refused.so" "$code/unnamed-refused.c" -ldl

# The leak checker of a build with the address checks cannot run under
# ptrace, nor with a library loaded before its own: the traced runs go
# without it (the untraced ones keep it).
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
traced_env=(env "ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0")
layout_env=()  # the file system's as seen by the updater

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

# The run under strace with the injections given (strace's -e inject=
# options), its calls traced to $work/trace; prints its exit status (137
# when killed).
faulty_run() {
  local env=("${traced_env[@]}" "${layout_env[@]}")
  bash -c '"$@" </dev/null >/dev/null 2>&1; echo $?' faulty-run "${env[@]}" strace -f -qq -o "$work/trace" \
    -e trace="$(IFS=,; echo "${calls[*]}")" "$@" "$ostrel" /s 2>/dev/null
}

# The calls in $work/trace from the first that touches the installation on,
# each as "call n" (its number among the calls of its kind); with "recovery",
# only up to the removal of the journal of an earlier run.
points_of_trace() {
  awk -v run="$work/run" -v recovery="${1:-}" '
    { call = $2; sub(/\(.*/, "", call); seen[call]++ }
    !started && index($0, run) { started = 1 }
    started { print call, seen[call] }
    recovery && /unlink.*ostrel\.journal/ { exit }' "$work/trace"
}

# strace's injection of a fault at the nth call: kill, EIO or ENOSPC.
inject() {
  case $3 in
    kill) echo "-e inject=$1:signal=KILL:when=$2" ;;
    *) echo "-e inject=$1:error=$3:when=$2" ;;
  esac
}

broken=0 stuck=0 stray=0 final_runs=0
# Counts a final run that did not end well, keeping the first such folder.
fault_found() {
  if [ -z "$keep" ]; then
    keep=1
    cp -a "$work/run" "$work/failed"
    echo "the first run that did not end well is kept in $work/failed" >&2
  fi
  echo "after $1: $2" >&2
}

# The run without faults after the faulty ones: it must end well, all new,
# nothing left beside.
check_final_run() {
  local status=0
  final_runs=$((final_runs + 1))
  "${layout_env[@]}" "$ostrel" /s </dev/null 2>"$work/final.err" || status=$?
  if [ "$status" != 0 ] && [ "$status" != 1 ]; then
    stuck=$((stuck + 1))
    fault_found "$1" "the run without faults ended with $status: $(cat "$work/final.err")"
    return
  fi
  if ! cmp -s "$work/run/editor/vako" "$editor" || ! cmp -s "$work/run/install/libRuko.so" "$library" ||
     ! cmp -s "$work/run/install/ruko" "$launcher"; then
    broken=$((broken + 1))
    fault_found "$1" "not all files are new"
    return
  fi
  if [ "$(ls -A "$work/run/editor")" != "vako" ] ||
     [ "$(ls -A "$work/run/install" | tr '\n' ' ')" != "libRuko.so ruko " ]; then
    stray=$((stray + 1))
    fault_found "$1" "left beside: $(ls -A "$work/run/editor" "$work/run/install" | tr '\n' ' ')"
  fi
}

kinds=(kill EIO ENOSPC)
single=0 same_run=0 in_a_row=0 delayed=0 points=0
campaign_on_layout() {
  local layout=$1 call n call2 n2 kind kind2 i=0 j
  # Where a whole run makes each call.
  fresh_installation
  faulty_run >/dev/null
  points_of_trace > "$work/points"
  points=$(wc -l < "$work/points")
  while read -r call n; do
    i=$((i + 1))
    [ $(((i - 1) % step)) = 0 ] || continue
    for kind in "${kinds[@]}"; do
      # One fault.
      fresh_installation
      # shellcheck disable=SC2046
      faulty_run $(inject "$call" "$n" "$kind") >/dev/null
      single=$((single + 1))
      check_final_run "$layout: $kind at $call $n"
      # Two in one run: after a failed call, a kill or EIO at each later
      # call the failing run made (the same kind of call twice: EIO both,
      # as strace injects one fault per kind of call).
      if [ "$kind" != kill ]; then
        fresh_installation
        # shellcheck disable=SC2046
        faulty_run $(inject "$call" "$n" "$kind") >/dev/null
        points_of_trace | awk -v call="$call" -v n="$n" 'after { print } $1 == call && $2 == n { after = 1 }' \
          > "$work/later"
        j=0
        while read -r call2 n2; do
          j=$((j + 1))
          [ $(((j + i) % second)) = 0 ] || continue
          for kind2 in kill EIO; do
            fresh_installation
            if [ "$call2" = "$call" ]; then
              [ "$kind2" = EIO ] || continue
              faulty_run -e inject="$call:error=EIO:when=$n..$n2+$((n2 - n))" >/dev/null
            else
              # shellcheck disable=SC2046
              faulty_run $(inject "$call" "$n" "$kind") $(inject "$call2" "$n2" "$kind2") >/dev/null
            fi
            same_run=$((same_run + 1))
            check_final_run "$layout: $kind at $call $n, then $kind2 at $call2 $n2"
          done
        done < "$work/later"
      fi
      # Two in a row: when the faulty run left a journal, a fault at each
      # call of the next run's recovery.
      fresh_installation
      # shellcheck disable=SC2046
      faulty_run $(inject "$call" "$n" "$kind") >/dev/null
      [ -e "$work/run/editor/ostrel.journal" ] || continue
      faulty_run >/dev/null
      points_of_trace recovery > "$work/recovery"
      j=0
      while read -r call2 n2; do
        j=$((j + 1))
        [ $(((j + i) % second)) = 0 ] || continue
        for kind2 in "${kinds[@]}"; do
          fresh_installation
          # shellcheck disable=SC2046
          faulty_run $(inject "$call" "$n" "$kind") >/dev/null
          # shellcheck disable=SC2046
          faulty_run $(inject "$call2" "$n2" "$kind2") >/dev/null
          in_a_row=$((in_a_row + 1))
          check_final_run "$layout: $kind at $call $n, then $kind2 at $call2 $n2 of the next run"
        done
      done < "$work/recovery"
    done
  done < "$work/points"

  # Kills after random delays.
  local start full_run_ms delay_ms pid
  fresh_installation
  start=$(date +%s%N)
  "${layout_env[@]}" "$ostrel" /s 2>/dev/null
  full_run_ms=$(( ($(date +%s%N) - start) / 1000000 ))
  for ((i = 0; i < random_runs; ++i)); do
    fresh_installation
    delay_ms=$((RANDOM % (full_run_ms + 1)))
    "${layout_env[@]}" "$ostrel" /s >/dev/null 2>&1 & pid=$!
    sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
    if kill -KILL "$pid" 2>/dev/null; then delayed=$((delayed + 1)); fi
    wait "$pid" 2>/dev/null || true
    check_final_run "$layout: a kill after ${delay_ms} ms"
  done
  echo "$layout: $points calls of a run that touch the installation" >&2
}

# Both file systems at once, each in a folder of its own (they share
# nothing): the runs are bound by the processor, the sanitized build's most.
# Each leaves its counts in its folder.
campaign_in_folder() {
  local folder=$1 layout=$2
  shift 2
  use_folder "$root/$folder"
  layout_env=("$@")
  campaign_on_layout "$layout"
  echo "$single $same_run $in_a_row $delayed $final_runs $broken $stuck $stray $keep" > "$work/counts"
}
campaign_in_folder made "unnamed files made" & made_pid=$!
campaign_in_folder refused "unnamed files refused" env "LD_PRELOAD=$code/unnamed-refused.so" & refused_pid=$!
wait "$made_pid" || true
wait "$refused_pid" || true
for folder in made refused; do
  if [ ! -s "$root/$folder/counts" ]; then
    echo "the campaign in $root/$folder ended before its counts" >&2
    keep=1 broken=$((broken + 1))
    continue
  fi
  read -r a b c d e f g h k < "$root/$folder/counts"
  single=$((single + a)) same_run=$((same_run + b)) in_a_row=$((in_a_row + c)) delayed=$((delayed + d))
  final_runs=$((final_runs + e)) broken=$((broken + f)) stuck=$((stuck + g)) stray=$((stray + h))
  keep=${keep:-$k}
done
use_folder "$root"

# Every file and link of the installation: what a refused run must not
# change.
run_state() {
  find "$work/run" \( -type l -printf '%p -> %l\n' \) -o \( -type f -exec md5sum {} + \) | sort
}

# A run that must be refused with the status given and a message holding
# text, with nothing changed; then, once what made it refused is mended
# (mend), a run that must end well.
refused=0
refused_run() {
  local expected=$1 text=$2 mend=$3 what=$4 status=0 before after
  refused=$((refused + 1))
  before=$(run_state)
  "$ostrel" /s 2>"$work/final.err" || status=$?
  after=$(run_state)
  if [ "$status" != "$expected" ] || [ "$before" != "$after" ] || ! grep -q "$text" "$work/final.err"; then
    broken=$((broken + 1))
    fault_found "$what" "ended with $status: $(cat "$work/final.err")"
  fi
  $mend
  check_final_run "$what, then mended"
}
remove_journal() {
  rm -f "$work/run/editor/ostrel.journal" "$work/run/editor/vako.old-abcdef" "$work/run/editor/vako.new-abcdef"
}
identity() { stat -c '%d	%i' "$1"; }

# A journal someone else wrote: one stage record moving a file of theirs
# over a file outside the installation, one keep record naming another
# file with its identity; refused (error 7: status 17), nothing changed.
fresh_installation
printf 'payload' > "$work/run/payload"
printf 'victim' > "$work/run/victim"
printf 'kept' > "$work/run/kept"
printf 'ostrel journal 1\nstage\t%s\t%s\t%s\nkeep\t%s\t%s\t%s\ncommit\n' \
  "$(identity "$work/run/payload")" "$work/run/victim" "$work/run/payload" \
  "$(identity "$work/run/kept")" "$work/run/editor/vako" "$work/run/kept" > "$work/run/editor/ostrel.journal"
refused_run 17 "not followed" remove_journal "a journal naming files outside the installation"
if [ "$(id -u)" = 0 ]; then
  fresh_installation
  ln "$work/run/editor/vako" "$work/run/editor/vako.old-abcdef"
  printf 'ostrel journal 1\nkeep\t%s\t%s\t%s\n' "$(identity "$work/run/editor/vako")" "$work/run/editor/vako" \
    "$work/run/editor/vako.old-abcdef" > "$work/run/editor/ostrel.journal"
  chown 4242:4242 "$work/run/editor/ostrel.journal"
  refused_run 17 "not followed" remove_journal "root's run and another user's journal"
fi
# A journal of a stopped run whose staged name (committed: to be put in
# place) or kept name (not committed: to be put back) for the editor is a
# symbolic link or a second name of another installation's editor, with
# the identity of what stands there; refused (status 17), nothing changed.
for record in stage keep; do
  for link in "ln -s" ln; do
    fresh_installation
    mkdir -p "$work/run/other/editor"
    cp "$work/run/editor/vako" "$work/run/other/editor/vako"
    printf 'other' >> "$work/run/other/editor/vako"
    name=$work/run/editor/vako.new-abcdef commit=commit
    [ "$record" = stage ] || name=$work/run/editor/vako.old-abcdef commit=
    $link "$work/run/other/editor/vako" "$name"
    printf 'ostrel journal 1\n%s\t%s\t%s\t%s\n' "$record" "$(identity "$name")" "$work/run/editor/vako" \
      "$name" > "$work/run/editor/ostrel.journal"
    [ -z "$commit" ] || echo commit >> "$work/run/editor/ostrel.journal"
    refused_run 17 "not followed" remove_journal "a journal whose $record name is made by $link from another editor"
  done
done
# The editor a link to the launcher, or a second name of it: refused
# before anything is made (error 1: status 11), nothing changed; the run
# after its own file is back ends well.
own_editor() {
  rm "$work/run/editor/vako"
  cp "$work/run/install/ruko" "$work/run/editor/vako"
}
for link in "ln -s" ln; do
  fresh_installation
  rm "$work/run/editor/vako"
  $link "$work/run/install/ruko" "$work/run/editor/vako"
  refused_run 11 "are one file" own_editor "the editor made by $link from the launcher"
done

echo "updater kill campaign ($(stat -f -c %T "$root")): $single runs with one fault, $same_run with two in" \
     "one run, $in_a_row with one and then one in the next run, $delayed killed after a random delay, and" \
     "$refused to be refused (journals from elsewhere, links, one file);" \
     "of $final_runs runs after them: $broken broken, $stuck stuck, $stray stray"
[ "$broken" = 0 ] && [ "$stuck" = 0 ] && [ "$stray" = 0 ]
