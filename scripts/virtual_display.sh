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
  export DISPLAY=":$n"
  # Each waited for (10 s at most): the server to answer, then the window manager to manage
  # windows, so that no window is shown before it would be framed (and shown again).
  local waited=0
  until obxprop --root >/dev/null 2>&1 || [ $waited -ge 100 ]; do sleep 0.1; waited=$((waited + 1)); done
  openbox >/dev/null 2>&1 &
  VIRTUAL_DISPLAY_PIDS="$VIRTUAL_DISPLAY_PIDS $!"
  waited=0
  until obxprop --root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q . || [ $waited -ge 100 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
}
