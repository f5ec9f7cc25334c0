#!/usr/bin/env bash
# Screenshots of the window under a virtual X server (xvfb-run), taken after
# the program has had time to compute and draw its figures.
#
# Usage:
#   scripts/screenshots.sh PROGRAM OUTDIR   the home page, a capability with
#       its answer and figures, and a question in words, each in both themes
#       (six PNGs at the window's size, 1320 x 860)
#   scripts/screenshots.sh --readme PROGRAM the two pictures the README
#       shows (docs/answer-light.png, docs/answer-dark.png): a whole
#       capability page with its answer and figures, made small
#
# Needs xvfb-run, xauth, xdotool and ImageMagick (import, convert).
set -euo pipefail

if [ "${1:-}" = "--inside" ]; then
  # --inside OUT.png HEIGHT PROGRAM ARGS...: one screenshot of the window,
  # made HEIGHT pixels high first when HEIGHT is not 0.
  out=$2 height=$3 program=$4
  shift 4
  "$program" "$@" >/dev/null 2>&1 &
  pid=$!
  trap 'kill "$pid" 2>/dev/null || true' EXIT
  id=""
  for _ in $(seq 1 100); do
    id=$(xwininfo -root -tree | awk '/"ZEVRIK Orbista": \("zevrik-orbista"/ {print $1}')
    [ -n "$id" ] && break
    sleep 0.2
  done
  [ -n "$id" ] || { echo "screenshots: no window came up" >&2; exit 1; }
  [ "$height" = 0 ] || xdotool windowsize "$id" 1320 "$height"
  # Time to compute, rasterise the figures and draw a few frames.
  sleep 6
  import -window "$id" "$out"
  exit 0
fi

for tool in xvfb-run xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is missing" >&2; exit 2; }
done
here=$(cd "$(dirname "$0")" && pwd)
self="$here/$(basename "$0")"
shoot() {  # OUT HEIGHT ARGS...
  local out=$1 height=$2
  shift 2
  xvfb-run -a -s "-screen 0 1400x2400x24" "$self" --inside "$out" "$height" "$program" "$@"
}

if [ "${1:-}" = "--readme" ]; then
  [ $# -eq 2 ] || { echo "usage: $0 --readme PROGRAM" >&2; exit 2; }
  program=$(realpath "$2")
  docs="$here/../docs"
  mkdir -p "$docs"
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  for theme in light dark; do
    shoot "$tmp/$theme.png" 2250 --theme "$theme" --open orbista/ml_adam_step
    # Small enough for the repository: half size, a 64-colour palette.
    convert "$tmp/$theme.png" -resize 50% -dither None -colors 64 -strip "PNG8:$docs/answer-$theme.png"
  done
  ls -l "$docs"/answer-*.png
  exit 0
fi

[ $# -eq 2 ] || { echo "usage: $0 PROGRAM OUTDIR | $0 --readme PROGRAM" >&2; exit 2; }
program=$(realpath "$1")
outdir=$2
mkdir -p "$outdir"
question="Average precision: y_true = [0, 1, 1, 0, 1], scores = [0.1, 0.9, 0.8, 0.3, 0.2]"
for theme in light dark; do
  shoot "$outdir/home-$theme.png" 0 --theme "$theme"
  shoot "$outdir/adam-$theme.png" 0 --theme "$theme" --open orbista/ml_adam_step
  shoot "$outdir/adam-tall-$theme.png" 2250 --theme "$theme" --open orbista/ml_adam_step
  shoot "$outdir/ask-$theme.png" 2250 --theme "$theme" --ask "${ASK_QUESTION:-$question}"
done
ls -l "$outdir"
