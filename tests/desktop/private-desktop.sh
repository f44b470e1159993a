#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A private headless desktop for the live tests and the demo: its own X server, session
# bus and accessibility bus, with the us,ru layouts. Nothing of the user's session
# (DISPLAY, buses, runtime directory, settings database) is read or touched, and
# everything started here
# is torn down on exit, on a signal, and (in serve mode) when stdin closes.
#
#   private-desktop.sh run CMD [ARGS...]   run CMD inside the desktop, then tear down
#   private-desktop.sh serve               print the environment lines, then "ready",
#                                          and keep the desktop until stdin closes
#
# Environment: KAVRIN_DESKTOP_LAYOUTS (default "us,ru"), KAVRIN_DESKTOP_SIZE
# (default 1024x768x24).
set -uo pipefail

mode="${1:-}"
[ $# -gt 0 ] && shift
case "$mode" in
  run) [ $# -gt 0 ] || { echo "private-desktop: run needs a command" >&2; exit 2; } ;;
  serve) ;;
  *) echo "usage: private-desktop.sh run CMD... | serve" >&2; exit 2 ;;
esac

layouts="${KAVRIN_DESKTOP_LAYOUTS:-us,ru}"
size="${KAVRIN_DESKTOP_SIZE:-1024x768x24}"

workdir="$(mktemp -d "${TMPDIR:-/tmp}/kavrin-desktop.XXXXXX")"
chmod 700 "$workdir"
xvfb_pid=""
dbus_pid=""
atspi_pid=""

teardown() {
  # Signals are ignored while tearing down: a client that dies closes our stdin and
  # sends its death signal at the same moment, and neither may cut this short.
  trap '' INT TERM HUP
  trap - EXIT
  local pid
  # The accessibility bus launcher owns the accessibility bus daemon; it goes first so
  # it can take its daemon with it, then anything of it that is still there.
  if [ -n "$atspi_pid" ]; then
    local children
    children="$(ps -o pid= --ppid "$atspi_pid" 2>/dev/null || true)"
    kill "$atspi_pid" 2>/dev/null || true
    for pid in $children; do kill "$pid" 2>/dev/null || true; done
  fi
  for pid in $dbus_pid $xvfb_pid; do kill "$pid" 2>/dev/null || true; done
  for pid in $atspi_pid $dbus_pid $xvfb_pid; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.02; done
    kill -9 "$pid" 2>/dev/null || true
  done
  rm -rf "$workdir"
}
trap 'teardown; exit 130' INT
trap 'teardown; exit 143' TERM HUP
trap teardown EXIT

fail() { echo "private-desktop: $*" >&2; exit 1; }

# Display numbers from 90 up, skipping any that has a lock file, so the user's own
# display is never a candidate; -displayfd tells us when the server is ready, and a
# server that loses a race for its number simply exits and the next number is tried.
display=""
for n in $(seq 90 190); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  : >"$workdir/display"
  # Keys typed through XTest never repeat by themselves: a boundary key held for long
  # (the first spelling correction in a sanitizer build, before the spelling index is
  # ready, can take over a second) must not become a run of spaces the test never typed.
  Xvfb ":$n" -displayfd 3 -noreset -nolisten tcp -screen 0 "$size" -ardelay 60000 \
    3>"$workdir/display" >"$workdir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 250); do
    [ -s "$workdir/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.02
  done
  if [ -s "$workdir/display" ]; then display="$n"; break; fi
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
done
[ -n "$display" ] || fail "no free display for Xvfb: $(tail -3 "$workdir/xvfb.log" 2>/dev/null)"
export DISPLAY=":$display"

export XDG_RUNTIME_DIR="$workdir/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# The session's own settings: switching its accessibility on makes the bus launcher store
# it in the settings database (dconf), which must be this session's, not the user's. The
# settings service is started by the session bus below and inherits this.
export XDG_CONFIG_HOME="$workdir/config"
mkdir -m 700 "$XDG_CONFIG_HOME"
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

dbus-daemon --session --fork --print-address=1 --print-pid=1 >"$workdir/dbus" \
  2>"$workdir/dbus.log" || fail "dbus-daemon did not start"
DBUS_SESSION_BUS_ADDRESS="$(sed -n 1p "$workdir/dbus")"
dbus_pid="$(sed -n 2p "$workdir/dbus")"
export DBUS_SESSION_BUS_ADDRESS
[ -n "$DBUS_SESSION_BUS_ADDRESS" ] && [ -n "$dbus_pid" ] || fail "no session bus address"

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$workdir/atspi.log" 2>&1 &
atspi_pid=$!
# The launcher publishes the accessibility bus on the root window; applications find
# it there, so wait for it rather than for a fixed time.
for _ in $(seq 250); do
  xprop -root AT_SPI_BUS 2>/dev/null | grep -q unix: && break
  kill -0 "$atspi_pid" 2>/dev/null || fail "at-spi-bus-launcher exited"
  sleep 0.02
done
xprop -root AT_SPI_BUS 2>/dev/null | grep -q unix: || fail "accessibility bus did not come up"

# A desktop whose accessibility switch is on, as after a user turned it on in the
# settings (toolkits such as Qt only register while it is on).
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
  --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>' \
  >/dev/null || fail "cannot switch the accessibility bus on"

setxkbmap -layout "$layouts" || fail "setxkbmap failed"

export KAVRIN_DESKTOP_WORKDIR="$workdir"

if [ "$mode" = run ]; then
  "$@"
  exit $?
fi

echo "DISPLAY=$DISPLAY"
echo "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS"
echo "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR"
echo "KAVRIN_DESKTOP_WORKDIR=$workdir"
echo "ready"
# Held until the client closes our stdin (or dies, which closes it too).
while read -r _; do :; done
exit 0
