# A CUPS scheduler of the caller's own: its own configuration folder, listening
# on a socket in that folder only, no system service used. Source this file.
#   private_cups_installed          whether cupsd, lpadmin and the PDF filter are there
#   start_private_cups FOLDER       starts it in FOLDER (created); exports
#                                   CUPS_SERVER; private_cups_pid is its process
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
  local folder=$1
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
  export CUPS_SERVER=$folder/cups.sock
  wait_for "the print scheduler" bash -c '[ -S "$CUPS_SERVER" ] && lpstat -r >/dev/null 2>&1'
}

add_private_queue() {
  "$private_lpadmin" -p "$1" -E -v file:/dev/null -m raw 2>/dev/null
}

private_jobs() {
  lpstat -W all -o "$@" 2>/dev/null
}

stop_private_cups() {
  if [ -n "$private_cups_pid" ]; then
    kill "$private_cups_pid" 2>/dev/null || true
    wait "$private_cups_pid" 2>/dev/null || true
    private_cups_pid=
  fi
}
