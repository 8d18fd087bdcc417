# A CUPS scheduler of the caller's own: its own configuration folder, listening
# on a socket in that folder only, no system service used. Source this file.
#   private_cups_installed          whether cupsd, lpadmin and the PDF filter are there
#   start_private_cups FOLDER [OWNER]
#                                   starts it in FOLDER (created); exports
#                                   CUPS_SERVER; private_cups_pid is its process;
#                                   it is killed once OWNER (a process id; the
#                                   calling script by default) has ended
#   add_private_queue NAME          a queue NAME that takes each job and throws
#                                   it away (the scheduler keeps its record)
#   private_jobs [QUEUE]            every job the scheduler was given (for
#                                   QUEUE), held, done or not
#   stop_private_cups               stops it (the caller's EXIT trap calls this)
# Needs WaitFor.sh (wait_for) sourced beside it.

private_cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
private_lpadmin=$(command -v lpadmin || echo /usr/sbin/lpadmin)
private_cups_pid=

private_cups_installed() {
  [ -x "$private_cupsd" ] && [ -x "$private_lpadmin" ] && command -v lpstat >/dev/null
}

start_private_cups() {
  local folder=$1 owner=${2:-$$}
  mkdir -p "$folder/conf/ppd" "$folder/spool" "$folder/cache" "$folder/state" "$folder/log"
  chmod 0755 "$folder"
  cat >"$folder/conf/cupsd.conf" <<CONF
Listen $folder/cups.sock
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat >"$folder/conf/cups-files.conf" <<CONF
ServerRoot $folder/conf
RequestRoot $folder/spool
CacheDir $folder/cache
StateDir $folder/state
TempDir $folder/spool
AccessLog $folder/log/access_log
ErrorLog $folder/log/error_log
PageLog $folder/log/page_log
FileDevice Yes
Sandboxing Relaxed
CONF
  "$private_cupsd" -f -c "$folder/conf/cupsd.conf" -s "$folder/conf/cups-files.conf" \
    >"$folder/log/cupsd.out" 2>&1 </dev/null &
  private_cups_pid=$!
  end_private_cups_with "$owner" "$private_cups_pid"
  export CUPS_SERVER=$folder/cups.sock
  wait_for "the print scheduler" bash -c '[ -S "$CUPS_SERVER" ] && lpstat -r >/dev/null 2>&1'
}

# A caller killed (a test past its time-out) runs no trap and no
# destructor: a watcher kills the scheduler once its owner has gone, so
# that it never outlives the test holding the test's files. Gone is read
# from /proc, not asked with kill -0, which counts a process that has ended
# and waits to be reaped (a killed test whose parent is busy) as alive for
# as long as the parent lets it lie; and each process is known by its start
# time as well, so that a number the system has given again to another is
# not taken for it.
end_private_cups_with() {
  # A program of its own: a subshell would keep the copies of the caller's
  # output that bash holds while it redirects a function's, and whoever
  # reads that output would wait for the watcher.
  bash -c '# The start time of a running process (the 22nd field of its
           # stat, counted after the name, which may hold blanks and
           # brackets); nothing once it has ended, reaped or not.
           started() {
             local stat fields
             stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
             read -r -a fields <<< "${stat##*) }"
             case ${fields[0]} in Z | X | x) return 1 ;; esac
             echo "${fields[19]}"
           }
           owner=$(started "$1") || owner=gone
           scheduler=$(started "$2") || exit 0
           while [ "$(started "$2")" = "$scheduler" ]; do
             if [ "$(started "$1")" != "$owner" ] || [ "$owner" = gone ]; then
               kill -CONT "$2"; kill -KILL "$2"; exit 0
             fi
             sleep 1
           done' private-cups-watch "$1" "$2" </dev/null >/dev/null 2>&1 &
}

add_private_queue() {
  "$private_lpadmin" -p "$1" -E -v file:/dev/null -m raw 2>/dev/null
}

private_jobs() {
  lpstat -W all -o "$@" 2>/dev/null
}

# Asked to end (and to go on, where a check stopped it), then killed when
# it has not ended within 5 s: the wait never hangs on it.
stop_private_cups() {
  [ -n "$private_cups_pid" ] || return 0
  kill -TERM "$private_cups_pid" 2>/dev/null || true
  kill -CONT "$private_cups_pid" 2>/dev/null || true
  local tries=0
  while kill -0 "$private_cups_pid" 2>/dev/null && [ "$(private_cups_state)" != Z ] && [ $tries -lt 50 ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
  kill -KILL "$private_cups_pid" 2>/dev/null || true
  wait "$private_cups_pid" 2>/dev/null || true
  private_cups_pid=
}

# The scheduler's state letter (Z once it has ended and waits to be reaped).
private_cups_state() {
  sed -n 's/.*) \(.\).*/\1/p' "/proc/$private_cups_pid/stat" 2>/dev/null
}
