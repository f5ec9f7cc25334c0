#!/usr/bin/env bash
# Window smoke test: starts the program under a virtual X server (xvfb-run),
# waits for its window, takes a screenshot, checks the window's title, class
# and size and that its panels are painted in the theme's colours, then ends
# the program.
#
# Usage: scripts/window_smoke.sh PROGRAM [SCREENSHOT]
set -euo pipefail

if [ "${1:-}" != "--inside" ]; then
  [ $# -ge 1 ] || { echo "usage: $0 PROGRAM [SCREENSHOT]" >&2; exit 2; }
  program=$(realpath "$1")
  shot=$(realpath -m "${2:-$(dirname "$program")/window_smoke.png}")
  exec xvfb-run -a -s "-screen 0 1400x900x24" "$0" --inside "$program" "$shot"
fi
program=$2
shot=$3
log=$(mktemp)
trap 'rm -f "$log"' EXIT

"$program" >"$log" 2>&1 &
pid=$!
fail() {
  echo "window smoke test: $*" >&2
  cat "$log" >&2
  kill "$pid" 2>/dev/null || true
  exit 1
}

# The window, once it is mapped: "ZEVRIK Orbista" of class zevrik-orbista.
window=""
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || fail "the program ended before its window came up"
  window=$(xwininfo -root -tree | grep '"ZEVRIK Orbista": ("zevrik-orbista" "zevrik-orbista")' || true)
  [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || fail "no window came up"
case "$window" in
  *" 1320x860+"*) ;;
  *) fail "the window is not 1320 x 860: $window" ;;
esac

# A few frames to draw.
sleep 1

id=$(echo "$window" | awk '{print $1}')
xwininfo -id "$id" | grep -q "Map State: IsViewable" || fail "the window is not shown"

# The embedded icon, decoded.
icon=$(xprop -id "$id" -notype -f _NET_WM_ICON 32c _NET_WM_ICON | cut -c1-40)
case "$icon" in
  "_NET_WM_ICON = 256, 256,"*) ;;
  *) fail "the window has no 256 x 256 icon: $icon" ;;
esac

# The picture: the top bar and the central page in the dark theme's panel
# and background colours.
import -window root "$shot"
pixel() { convert "$shot" -format "%[hex:p{$1,$2}]" info: | cut -c1-6; }
[ "$(pixel 5 30)" = "17161D" ] || fail "the top bar is not drawn (pixel $(pixel 5 30), see $shot)"
[ "$(pixel 335 850)" = "121117" ] || fail "the central page is not drawn (pixel $(pixel 335 850), see $shot)"

kill "$pid"
wait "$pid" 2>/dev/null || true
echo "window smoke test passed: $window (screenshot $shot)"
