#!/usr/bin/env bash
# Takes a screenshot of the running program on a virtual display, title bar
# and taskbar included, and prints the path of the PNG it wrote.
#
#   tools/screenshot.sh <build-dir> <output.png>
#
# The program runs in a Wine virtual desktop of 1024x768 with the taskbar
# (`explorer /desktop=shell,...`), on an Xvfb of its own, in a Wine prefix of
# its own inside the build folder (created on first use, like the tests'
# prefix): ending that prefix's processes afterwards touches nothing else.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 <build-dir> <output.png>" >&2
  exit 2
fi
build_dir="$(cd "$1" && pwd)"
output="$(realpath -m "$2")"
runner="$build_dir/wine-run.sh"
program_dir="$build_dir/bin"
[ -x "$runner" ] || { echo "screenshot: $runner not found (configure the build first)" >&2; exit 1; }
[ -f "$program_dir/KovaBasico.exe" ] || { echo "screenshot: $program_dir/KovaBasico.exe not found (build first)" >&2; exit 1; }
mkdir -p "$(dirname "$output")"

export KOVA_WINEPREFIX="$build_dir/wineprefix-screenshot"
work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  WINEPREFIX="$KOVA_WINEPREFIX" wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp 9>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "screenshot: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(tr -d '\n' <"$work/display")"

# Create the prefix (or just warm the session) before the program starts, so
# that nothing but the program is on the screen.
"$runner" cmd /c exit </dev/null >/dev/null 2>&1 || true
(cd "$program_dir" && "$runner" explorer /desktop=shell,1024x768 KovaBasico.exe >/dev/null 2>&1 &)

# Wait until the screen stops changing (first paint takes ~2 s from a cold
# wineserver, longer when the prefix is being created).
previous=""
for i in $(seq 120); do
  sleep 0.5
  import -window root "$work/shot-$i.png" 2>/dev/null || continue
  # Wine's desktop alone is one colour: wait for more than that.
  colours="$(convert "$work/shot-$i.png" -format '%k' info:)"
  if [ -n "$previous" ] && [ "$colours" -gt 50 ] &&
     [ "$(compare -metric AE "$previous" "$work/shot-$i.png" null: 2>&1 || true)" = "0" ]; then
    cp "$work/shot-$i.png" "$output"
    echo "$output"
    exit 0
  fi
  previous="$work/shot-$i.png"
done
echo "screenshot: the window did not settle" >&2
exit 1
