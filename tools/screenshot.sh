#!/usr/bin/env bash
# Takes a screenshot of the running program on a virtual display, title bar
# and taskbar included, and prints the path of the PNG it wrote.
#
#   tools/screenshot.sh <build-dir> <output.png> [tour]
#
# With "tour", the virtual terminal's panel opens beside the window and the
# keyboard takes the program through a short tour before the picture: open
# communication, ask the terminal for its data, write on its display, send a
# line out of serial 2.
#
# KOVA_TELA=<width>x<height> sets another screen (the tour's is 1600x900)
# and KOVA_DPI=<pixels per inch> another scale (96 is 100 %, 120 is 125 %):
#
#   KOVA_TELA=1600x1200 KOVA_DPI=120 tools/screenshot.sh build/win64 docs/painel-125.png tour
#
# The program runs in a Wine virtual desktop of 1024x768 with the taskbar
# (`explorer /desktop=shell,...`), on an Xvfb of its own, in a Wine prefix of
# its own inside the build folder (created on first use, like the tests'
# prefix): ending that prefix's processes afterwards touches nothing else.
set -euo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ] || { [ $# -eq 3 ] && [ "$3" != tour ]; }; then
  echo "usage: $0 <build-dir> <output.png> [tour]" >&2
  exit 2
fi
tour=${3:-}
screen=1024x768
if [ -n "$tour" ]; then
  screen=1600x900  # room for the panel beside the centred window
  export KOVASIM_PAINEL=1
else
  export KOVASIM_PAINEL=0  # the window alone
fi
screen=${KOVA_TELA:-$screen}
dpi=${KOVA_DPI:-96}
case "$screen" in [0-9]*x[0-9]*) ;; *) echo "screenshot: KOVA_TELA must be <width>x<height>" >&2; exit 2 ;; esac
case "$dpi" in ''|*[!0-9]*) echo "screenshot: KOVA_DPI must be a number" >&2; exit 2 ;; esac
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

Xvfb -displayfd 9 -screen 0 ${screen}x24 -nolisten tcp 9>"$work/display" >/dev/null 2>&1 &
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
# The scale, read by every program that starts from now on (the prefix keeps
# it: set it every time).
for key in 'HKCU\Control Panel\Desktop' 'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
  "$runner" reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1 || true
done
(cd "$program_dir" && "$runner" explorer /desktop=shell,$screen KovaBasico.exe >/dev/null 2>&1 &)

# Waits until the screen stops changing (first paint takes ~2 s from a cold
# wineserver, longer when the prefix is being created) and copies it to $1.
settle() {
  local previous="" i colours
  for i in $(seq 120); do
    sleep 0.5
    import -window root "$work/shot-$i.png" 2>/dev/null || continue
    # Wine's desktop alone is one colour: wait for more than that.
    colours="$(convert "$work/shot-$i.png" -format '%k' info:)"
    if [ -n "$previous" ] && [ "$colours" -gt 50 ] &&
       [ "$(compare -metric AE "$previous" "$work/shot-$i.png" null: 2>&1 || true)" = "0" ]; then
      cp "$work/shot-$i.png" "$1"
      return 0
    fi
    previous="$work/shot-$i.png"
  done
  echo "screenshot: the window did not settle" >&2
  return 1
}

settle "$output"
if [ -n "$tour" ]; then
  # The focus starts on "Iniciar Comunicação"; Tab walks the window's tab order.
  xdotool key space                       # Iniciar Comunicação
  xdotool key Tab Tab Tab space           # Verificar Dados Terminal
  sleep 3                                 # the reply arrives one byte per tick
  xdotool key Tab Tab space               # Escrever Display
  for _ in $(seq 12); do xdotool key Tab; done
  xdotool key Right Tab space             # serial 2, Enviar
  settle "$output"
fi
echo "$output"
