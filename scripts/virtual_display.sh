# Sourced by the scripts that show windows. With no display, starts a virtual one (Xvfb, on the
# first free display number from 99) with a window manager, exports DISPLAY and stops both when
# the calling script ends. Says so on stderr.
use_display() {
  if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    return 0
  fi
  local n=99
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  echo "No display found: using a virtual display (Xvfb :$n) with openbox." >&2
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  VIRTUAL_DISPLAY_PIDS=$!
  trap 'kill $VIRTUAL_DISPLAY_PIDS 2>/dev/null || true' EXIT
  # The server is ready when its socket is there.
  local waited=0
  while [ ! -e "/tmp/.X11-unix/X$n" ] && [ $waited -lt 100 ]; do sleep 0.1; waited=$((waited + 1)); done
  export DISPLAY=":$n"
  openbox >/dev/null 2>&1 &
  VIRTUAL_DISPLAY_PIDS="$VIRTUAL_DISPLAY_PIDS $!"
}
