#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need, when any is missing.
# Another package manager at work (a second of these scripts started at the same moment, or the
# system's own updates) holds its lock: the install waits for it, up to ten minutes, and says so.
set -euo pipefail
packages=(cmake g++ make pkg-config qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev libwmf-bin
          libgif-dev zlib1g-dev fonts-liberation2 poppler-utils xvfb xauth openbox xdg-utils
          at-spi2-core dbus-daemon dbus-bin python3-gi gir1.2-atspi-2.0 xdotool)
lock_wait=600  # seconds
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  # The package lists' lock is not covered by apt's own wait everywhere: a run that fails on a
  # lock is tried again until the wait is over.
  waited=0
  until out=$($SUDO apt-get -o DPkg::Lock::Timeout="$lock_wait" update -qq 2>&1); do
    if grep -qi "lock" <<<"$out" && [ "$waited" -lt "$lock_wait" ]; then
      [ "$waited" -eq 0 ] && echo "Another package manager is at work; waiting for it to finish ..."
      sleep 5
      waited=$((waited + 5))
    else
      echo "$out" >&2
      exit 1
    fi
  done
  [ -n "$out" ] && echo "$out"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout="$lock_wait" install -y -qq \
    --no-install-recommends "${missing[@]}"
fi
