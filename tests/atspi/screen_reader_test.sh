#!/usr/bin/env bash
# Runs the program as a screen reader meets it: on a virtual display of its own, with a private
# session bus and the AT-SPI registry, and reads it over AT-SPI (screen_reader.py).
# Arguments: the program, the library that makes its disk as slow as a stick.
set -euo pipefail
program=$1
slow_stick=$2
here="$(cd "$(dirname "$0")" && pwd)"
# Debian's AT-SPI bindings are installed for the system's Python.
python=python3
[ -x /usr/bin/python3 ] && python=/usr/bin/python3
launcher=/usr/libexec/at-spi-bus-launcher
registry=/usr/libexec/at-spi2-registryd
if [ ! -x "$launcher" ] || [ ! -x "$registry" ] || ! command -v dbus-send >/dev/null ||
   ! command -v xdotool >/dev/null || ! command -v Xvfb >/dev/null || ! command -v openbox >/dev/null ||
   ! "$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null; then
  echo "AT-SPI, D-Bus, Xvfb, openbox or xdotool is missing: run scripts/deps.sh" >&2
  exit 1
fi

work=$(mktemp -d)
pids=()
# Every process started here ends with its round, the last started first (the accessibility bus
# ends with its launcher), and all of them with the script however it ends.
stop_all() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    kill "${pids[i]}" 2>/dev/null || true
    wait "${pids[i]}" 2>/dev/null || true
  done
  pids=()
}
trap 'stop_all; rm -rf "$work"' EXIT

# One round: the program on a screen of the size given, with the data folder made anew, read by
# screen_reader.py (its mode: "all", or "windows" without the backup).
round() {
  local size=$1 mode=$2 waited status=0
  rm -rf "${work:?}/round"
  mkdir -p "$work/round/home" "$work/round/run"
  chmod 700 "$work/round/run"
  # The buses' sockets and the program's folders all lie in the round's own folder.
  export HOME="$work/round/home" XDG_DATA_HOME="$work/round/home/data" XDG_CONFIG_HOME="$work/round/home/config"
  export XDG_RUNTIME_DIR="$work/round/run" LANG=C.UTF-8 LC_ALL=C.UTF-8
  # The display: Xvfb picks a free number and says it, so tests run side by side never meet.
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/round/display" >"$work/round/xvfb.log" 2>&1 &
  pids+=($!)
  waited=0
  until [ -s "$work/round/display" ]; do
    [ $waited -ge 100 ] && { echo "Xvfb did not start" >&2; cat "$work/round/xvfb.log" >&2; return 1; }
    sleep 0.1; waited=$((waited + 1))
  done
  export DISPLAY=":$(cat "$work/round/display")"
  openbox >/dev/null 2>&1 &
  pids+=($!)

  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/round/bus" >"$work/round/dbus.log" 2>&1 &
  pids+=($!)
  waited=0
  until [ -s "$work/round/bus" ]; do
    [ $waited -ge 100 ] && { echo "the session bus did not start" >&2; return 1; }
    sleep 0.1; waited=$((waited + 1))
  done
  DBUS_SESSION_BUS_ADDRESS="$(head -n 1 "$work/round/bus")"
  export DBUS_SESSION_BUS_ADDRESS
  "$launcher" --launch-immediately >"$work/round/launcher.log" 2>&1 &
  pids+=($!)
  # The registry is started here, not by the accessibility bus on first use, so that it is ours
  # to end; the program starts once it is on that bus.
  local a11y=""
  waited=0
  until a11y=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
                 2>/dev/null) && [ -n "${a11y// /}" ]; do
    [ $waited -ge 100 ] && { echo "the accessibility bus did not start" >&2; return 1; }
    sleep 0.1; waited=$((waited + 1))
  done
  a11y="${a11y// /}"
  "$registry" >"$work/round/registry.log" 2>&1 &
  pids+=($!)
  waited=0
  until dbus-send --bus="$a11y" --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
          org.freedesktop.DBus.GetNameOwner string:org.a11y.atspi.Registry >/dev/null 2>&1; do
    [ $waited -ge 100 ] && { echo "the AT-SPI registry did not start" >&2; return 1; }
    sleep 0.1; waited=$((waited + 1))
  done

  "$python" "$here/screen_reader.py" prepare "$HOME"

  # Qt exports its accessibility tree whether or not a screen reader has asked yet.
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb \
    ASAN_OPTIONS="detect_leaks=0:verify_asan_link_order=0" LD_PRELOAD="$slow_stick" \
    "$program" >"$work/round/program.log" 2>&1 &
  local program_pid=$!
  pids+=($program_pid)

  echo "On a ${size} screen:"
  "$python" "$here/screen_reader.py" "$mode" "$HOME" || status=$?
  if ! kill -0 "$program_pid" 2>/dev/null; then
    echo "the program ended during the test" >&2
    status=1
  fi
  # Qt says so when an event names an item the tree does not have: a screen reader missed it.
  if grep -q "Cannot create accessible" "$work/round/program.log"; then
    echo "an accessibility event named an item that is not in the tree" >&2
    status=1
  fi
  if [ $status -ne 0 ]; then
    echo "--- the program's output:" >&2
    cat "$work/round/program.log" >&2
  fi
  stop_all
  return $status
}

status=0
round 1280x1024 all || status=1
# The managers larger than this screen scroll in the main window: they are showing all the same.
round 800x600 windows || status=1
exit $status
