# shellcheck shell=bash
# Sourced by the input-method check: a real input method with Mozc for a
# program on the check's display, its messages watched with dbus-monitor.
#   ibus:   ibus-daemon with the ibus-mozc engine, on its own bus
#   fcitx5: fcitx5 with its Mozc add-on and its toolkit front end, on the
#           session bus
# Everything runs as the caller with the HOME the check gives it (Mozc
# refuses root). $im_log is the monitor's log; an offset into it
# (im_mark) lets a step look only at what came after it.

# input_method_missing METHOD: names what METHOD lacks on this machine
# (nothing, status 1, when it is all there).
input_method_missing() {
  local need=() plugins
  plugins=$(ls -d /usr/lib/*/qt6/plugins/platforminputcontexts 2>/dev/null | head -n 1)
  command -v dbus-run-session > /dev/null || need+=(dbus-run-session)
  command -v dbus-monitor > /dev/null || need+=(dbus-monitor)
  case $1 in
    ibus)
      command -v ibus-daemon > /dev/null || need+=(ibus-daemon)
      [ -x /usr/lib/ibus-mozc/ibus-engine-mozc ] || need+=(ibus-mozc)
      [ -e "$plugins/libibusplatforminputcontextplugin.so" ] || need+=("the toolkit's ibus plug-in")
      ;;
    fcitx5)
      command -v fcitx5 > /dev/null || need+=(fcitx5)
      command -v dbus-send > /dev/null || need+=(dbus-send)
      ls /usr/lib/*/fcitx5/fcitx5-mozc.so > /dev/null 2>&1 || need+=(fcitx5-mozc)
      [ -e "$plugins/libfcitx5platforminputcontextplugin.so" ] || need+=(fcitx5-frontend-qt6)
      ;;
    *) need+=("a known input method (ibus or fcitx5), not '$1'") ;;
  esac
  [ ${#need[@]} -gt 0 ] || return 1
  echo "${need[*]}"
}

# Mozc starts in hiragana, as a teacher who types Japanese sets it.
write_ibus_mozc_settings() {
  mkdir -p "$HOME/.config/mozc"
  cat > "$HOME/.config/mozc/ibus_config.textproto" <<'EOF'
engines {
  name : "mozc-jp"
  longname : "Mozc"
  layout : "default"
  layout_variant : ""
  layout_option : ""
  rank : 80
}
active_on_launch: True
EOF
}

# fcitx5 with Mozc the only input method of its group, active in every
# new window.
write_fcitx5_settings() {
  mkdir -p "$HOME/.config/fcitx5/conf"
  cat > "$HOME/.config/fcitx5/profile" <<'EOF'
[Groups/0]
Name=Default
Default Layout=us
DefaultIM=mozc

[Groups/0/Items/0]
Name=keyboard-us
Layout=

[Groups/0/Items/1]
Name=mozc
Layout=

[GroupOrder]
0=Default
EOF
  cat > "$HOME/.config/fcitx5/config" <<'EOF'
[Behavior]
ActiveByDefault=True
ShareInputState=All
ShowInputMethodInformation=False
EOF
}

ibus_address() { sed -n 's/^IBUS_ADDRESS=//p' "$HOME"/.config/ibus/bus/* 2>/dev/null | head -n 1 | grep .; }
# Asks for Mozc until ibus names it as its engine.
ibus_uses_mozc() {
  [ "$(ibus engine 2>/dev/null)" = mozc-jp ] || { ibus engine mozc-jp > /dev/null 2>&1; false; }
}
# Asked only once it owns its name: a call to a name nobody owns would
# have the bus start a second fcitx5.
fcitx5_answers() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.fcitx.Fcitx5 2>/dev/null | grep -q 'boolean true' &&
    dbus-send --session --print-reply --dest=org.fcitx.Fcitx5 /controller \
      org.fcitx.Fcitx.Controller1.CurrentInputMethod 2>/dev/null | grep -q '"'
}
monitor_listens() { [ -s "$im_log" ]; }

# start_input_method METHOD: the daemon, its engine and the monitor; sets
# the variables the toolkit reads. Gives up, saying why, with status 1.
start_input_method() {
  im_method=$1
  im_log=$HOME/input-method.log
  # The daemons' helpers need no accessibility bus.
  export NO_AT_BRIDGE=1 GTK_A11Y=none
  case $im_method in
    ibus)
      write_ibus_mozc_settings
      ibus-daemon --daemonize --panel=disable 2> "$HOME/ibus-daemon.log"
      IBUS_ADDRESS=$(wait_for "the ibus daemon's address" ibus_address) || return 1
      export IBUS_ADDRESS QT_IM_MODULE=ibus GTK_IM_MODULE=ibus XMODIFIERS=@im=ibus
      wait_for "ibus to take the mozc-jp engine" ibus_uses_mozc || return 1
      dbus-monitor --address "$IBUS_ADDRESS" > "$im_log" 2>&1 &
      ;;
    fcitx5)
      write_fcitx5_settings
      fcitx5 > "$HOME/fcitx5.log" 2>&1 &
      fcitx5_process=$!
      export QT_IM_MODULE=fcitx GTK_IM_MODULE=fcitx XMODIFIERS=@im=fcitx
      wait_for "fcitx5 to answer on the session bus" fcitx5_answers || return 1
      dbus-monitor --session > "$im_log" 2>&1 &
      ;;
  esac
  wait_for "dbus-monitor to listen" monitor_listens
  start_mozc_server
}

# Mozc's conversion server otherwise starts at the first key a program
# hands on, and on a busy machine the input method answers that key only
# seconds later (fcitx5 waited 12 s at load 30): longer than the editor
# waits, and the first word would go in as typed. A desktop's server runs
# from the first word of the session on; the check's runs from the start.
mozc_server_listens() { [ -e "$HOME/.config/mozc/.session.ipc" ]; }
start_mozc_server() {
  [ -x /usr/lib/mozc/mozc_server ] || return 0
  if ! mozc_server_listens; then
    /usr/lib/mozc/mozc_server > /dev/null 2>&1 &
  fi
  wait_for "Mozc's server to listen" mozc_server_listens
}

# im_process: the process the editor's front end asks of each key (ibus's
# daemon, fcitx5).
im_process() {
  case $im_method in
    ibus) sed -n 's/^IBUS_DAEMON_PID=//p' "$HOME"/.config/ibus/bus/* 2> /dev/null | head -n 1 | grep . ;;
    fcitx5) echo "$fcitx5_process" ;;
  esac
}
im_mark() { stat -c %s "$im_log"; }
im_read() { python3 "$(dirname "${BASH_SOURCE[0]}")/InputMethodLog.py" "$im_log" "$@"; }
# im_preedit_is OFFSET TEXT: the input method shows TEXT as the
# composition now (an empty TEXT: it shows none).
im_preedit_is() { local now; now=$(im_read "$1" preedit) && [ "$now" = "$2" ]; }
# im_preedit_other_than OFFSET TEXT: it shows a composition other than TEXT
# (printed).
im_preedit_other_than() { local now; now=$(im_read "$1" preedit) && [ -n "$now" ] && [ "$now" != "$2" ] && echo "$now"; }
# im_committed OFFSET: it has committed text since OFFSET (printed).
im_committed() { im_read "$1" commits | grep .; }
im_cursor_updates() { im_read "$1" cursor-updates; }
# im_focused OFFSET: a window has taken the keys since OFFSET and the
# program has told the input method.
im_focused() { [ "$(im_read "$1" focus-ins)" -gt 0 ]; }
# im_unfocused OFFSET: a window has lost the keys since OFFSET and the
# program has told the input method.
im_unfocused() { [ "$(im_read "$1" focus-outs)" -gt 0 ]; }

# cpu_ticks PID: the processor time the process has taken, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# The machine's uptime in clock ticks.
uptime_ticks() { awk -v hz="$(getconf CLK_TCK)" '{ printf "%d\n", $1 * hz }' /proc/uptime; }

# end_own_processes HOME: ends every process started with HOME as its home
# (the daemons, Mozc's server and renderer, which leave their parents),
# each by its id; run by the check's first shell, whose HOME is another.
end_own_processes() {
  local entry pid
  for entry in /proc/[0-9]*; do
    pid=${entry#/proc/}
    if grep -qzxF "HOME=$1" "$entry/environ" 2>/dev/null; then
      kill "$pid" 2>/dev/null || true
    fi
  done
}
