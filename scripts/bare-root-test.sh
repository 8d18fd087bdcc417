#!/usr/bin/env bash
# The README's test command on a bare machine: a fresh Debian 12 root made
# with debootstrap (minimal base: no locale, no compiler cache, no packages
# beyond the required ones), a fresh clone of this repository's current
# commit inside it, and `bash scripts/run-tests.sh` run there in a chroot
# with no locale variables at all. Not part of the test command: it
# downloads the system and builds everything from nothing (20 minutes or
# more).
#   sudo scripts/bare-root-test.sh [--cpus LIST] [FOLDER]
#   sudo scripts/bare-root-test.sh --again FOLDER
# FOLDER (default /var/tmp/vako-bare-root-<date>) must not exist yet or be
# empty; it is left in place for a look afterwards (remove it with rm -rf
# once nothing is mounted there). --cpus runs the test command on those
# processors only (taskset, e.g. 0,1). The packages come from the mirror
# the machine's own apt sources name. --again runs once more in a root an
# earlier run made (its packages and build folder kept), on this checkout's
# current commit. The exit status is the test command's.
set -euo pipefail

cpus=
again=
while [ $# -gt 0 ]; do
  case "$1" in
    --cpus) cpus=$2; shift 2 ;;
    --again) again=1; shift ;;
    *) break ;;
  esac
done
root=${1:-/var/tmp/vako-bare-root-$(date +%Y%m%d-%H%M%S)}
repo=$(cd "$(dirname "$0")/.." && pwd)

[ "$(id -u)" = 0 ] || { echo "bare-root-test.sh: run as root (debootstrap and chroot need it)" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "bare-root-test.sh: debootstrap is not installed" >&2; exit 2; }
if [ -n "$again" ]; then
  [ -d "$root/root/vako/.git" ] || { echo "bare-root-test.sh: no earlier run's root in $root" >&2; exit 2; }
elif [ -e "$root" ] && [ -n "$(ls -A "$root")" ]; then
  echo "bare-root-test.sh: $root is not empty; give a new folder" >&2
  exit 2
fi

# The first archive URI the machine's apt sources give for a suite (one-line
# .list files and deb822 .sources files).
mirror_for() {
  local suite=$1 file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    case "$file" in
      *.sources)
        awk -v suite="$suite" '
          /^[ \t]*$/ { if (uri != "" && hit && deb) { print uri; exit } uri = ""; hit = 0; deb = 0; next }
          /^URIs:/ { uri = $2 }
          /^Types:/ { for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1 }
          /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == suite) hit = 1 }
          END { if (uri != "" && hit && deb) print uri }' "$file"
        ;;
      *)
        awk -v suite="$suite" '$1 == "deb" { for (i = 2; i < NF; i++) if ($i !~ /^\[/ && $(i + 1) == suite) { print $i; exit } }' "$file"
        ;;
    esac
  done | head -n 1
}
mirror=$(mirror_for bookworm)
security=$(mirror_for bookworm-security)
[ -n "$mirror" ] || { echo "bare-root-test.sh: no bookworm mirror in /etc/apt/sources.list*" >&2; exit 2; }
echo "mirror: $mirror${security:+, security: $security}"

mounted=()
unmount_all() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount "${mounted[$i]}" 2>/dev/null || umount -l "${mounted[$i]}" 2>/dev/null || true
  done
}
trap unmount_all EXIT
trap 'exit 143' TERM INT
mount_in_root() {
  local target="$root$1"
  shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
}

start=$SECONDS
commit=$(git -C "$repo" rev-parse HEAD)
if [ -n "$again" ]; then
  git -C "$root/root/vako" fetch --quiet "$repo" HEAD
  git -C "$root/root/vako" checkout --quiet --detach "$commit"
else
  mkdir -p "$root"
  debootstrap --variant=minbase bookworm "$root" "$mirror"
  {
    echo "deb $mirror bookworm main"
    echo "deb $mirror bookworm-updates main"
    [ -z "$security" ] || echo "deb $security bookworm-security main"
  } > "$root/etc/apt/sources.list"
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  echo "set-up of the root: $((SECONDS - start)) s"

  # A fresh clone of the commit checked out here (uncommitted changes are not
  # taken: the run is of what a clone gets).
  git clone --quiet --no-hardlinks "$repo" "$root/root/vako"
  git -C "$root/root/vako" checkout --quiet --detach "$commit"
fi
echo "commit: $(git -C "$root/root/vako" log --oneline -1)"

mount_in_root /proc -t proc proc
mount_in_root /sys -t sysfs sysfs
mount_in_root /dev --bind /dev
mount_in_root /dev/shm -t tmpfs tmpfs -o mode=1777
mount_in_root /tmp -t tmpfs tmpfs -o mode=1777

# Every line of the run with the time it was written, and the machine's
# load once a minute: a figure of the run's time is given with its load.
stamp() {
  local line
  while IFS= read -r line; do printf '%(%H:%M:%S)T %s\n' -1 "$line"; done
}
load_now() {
  printf '%(%H:%M:%S)T load: %s\n' -1 "$(cut -d ' ' -f 1-3 /proc/loadavg)"
}
load_samples() {
  local nap
  trap '[ -z "${nap:-}" ] || kill "$nap" 2>/dev/null; exit 0' TERM
  while :; do
    sleep 60 & nap=$!
    wait "$nap"
    load_now
  done
}

pin=()
[ -z "$cpus" ] || pin=(taskset -c "$cpus")
status=0
run_start=$SECONDS
load_now
load_samples &
sampler=$!
"${pin[@]}" chroot "$root" /usr/bin/env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  HOME=/root TERM=dumb bash -c 'cd /root/vako && bash scripts/run-tests.sh' 2>&1 | stamp || status=$?
kill "$sampler" 2>/dev/null || true
wait "$sampler" 2>/dev/null || true
load_now
echo "test command in the bare root: status $status after $((SECONDS - run_start)) s" \
     "(whole run $((SECONDS - start)) s${cpus:+, processors $cpus}); root left in $root"
exit "$status"
