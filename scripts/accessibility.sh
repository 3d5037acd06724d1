#!/usr/bin/env bash
# What a screen reader finds in the desktop program: runs scripts/atspi_audit.py
# on a virtual X display with a window manager, in a session bus of its own
# with the accessibility bus, against a virtual mouse. Prints per page the
# showing, focusable objects, those without a name and those with a generic
# role, and the events of Left, Left, Space on the report rates. Installs
# Xvfb, Openbox and the AT-SPI client library when missing. Needs a build;
# --verbose lists every object counted as unnamed or generic.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${KORVANE_BUILD_DIR:-$root/build}"
[ -x "$build/bin/korvane" ] || { echo "accessibility.sh: build first ($build/bin/korvane is missing)" >&2; exit 1; }

missing=()
for package in xvfb openbox dbus at-spi2-core python3-gi gir1.2-atspi-2.0; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
manager=""
cleanup() {
  [ -n "$manager" ] && kill "$manager" 2>/dev/null || true
  kill "$server" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap cleanup EXIT
sleep 1
DISPLAY="$display" openbox >/dev/null 2>&1 &
manager=$!
sleep 1
DISPLAY="$display" GTK_MODULES= dbus-run-session -- /usr/bin/python3 "$root/scripts/atspi_audit.py" --build "$build" "$@"
