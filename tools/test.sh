#!/usr/bin/env bash
# Builds both architectures and runs their tests under Wine, each build on a
# virtual display and in a Wine session of its own, so that no window of one
# run takes the focus from a test of the other:
# - 64-bit: every test, two at a time; tests that need the focus run alone.
# - 32-bit, where the kernel runs 32-bit programs (tools/modo32.sh decides and
#   says why; KOVA_32BITS=nativo|emulador forces it): every test, as the 64-bit
#   build does, beside the 64-bit build and tests.
# - 32-bit under the emulator, where the kernel refuses them: the few
#   executables that prove what the 32-bit build changes (label `fronteira`,
#   chosen and explained at the end of tests/CMakeLists.txt), the release test
#   and the import check. With --todos: every executable that crosses the
#   boundary with the device library instead, as the whole 32-bit run (about
#   40 minutes more). The emulator runs one program at a time.
# - the fuzz targets of the readers of outside input, natively, over their
#   seed corpora (tools/fuzz.sh), beside the rest.
# The Wine prefix (whose making may run a 32-bit program) is made beside the
# 32-bit build. Each phase's time is printed at the end.
# On a fresh Debian machine it first installs what it needs.
set -euo pipefail
cd "$(dirname "$0")/.."

todos=0
case "${1:-}" in
  --todos) todos=1 ;;
  "") ;;
  *) echo "usage: tools/test.sh [--todos]" >&2; exit 2 ;;
esac

inicio=$SECONDS
fases=()
# anota <name> <start in SECONDS>: the phase's time, for the table at the end.
anota() { fases+=("$(printf '%-46s %5d s' "$1" $((SECONDS - $2)))"); }

t=$SECONDS
tools/setup.sh
# How the 32-bit programs run, and why, said before any of them runs.
modo32=$(tools/modo32.sh)
echo "== 32-bit programs: $modo32"
emulador=OFF
case "$modo32" in emulador*) emulador=ON ;; esac
anota "install (tools/setup.sh)" "$t"

# The virtual terminal's panel opens by itself outside tests; in tests only
# where a test asks for it.
export KOVASIM_PAINEL=0
# Each build's Wine runner starts its own Xvfb.
unset DISPLAY

parar_wine() {
  WINEPREFIX="$PWD/build/$1/wineprefix" /usr/lib/wine/wineserver64 -k 2>/dev/null || true
  WINEPREFIX="$PWD/build/$1/wineprefix" /usr/lib/wine/wineserver64 -w 2>/dev/null || true
}
fundo=()
cleanup() {
  for pid in "${fundo[@]}"; do kill -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null || true; done
  for preset in win64 win32; do
    parar_wine "$preset"
    if [ -f "build/$preset/.xvfb.pid" ]; then
      kill "$(cat "build/$preset/.xvfb.pid")" 2>/dev/null || true
      rm -f "build/$preset/.xvfb.pid" "build/$preset/.xvfb.display"
    fi
  done
}
trap cleanup EXIT

jobs=$(nproc)
logs="build/logs"
mkdir -p "$logs"

t=$SECONDS
cmake --preset win64 >"$logs/configure-win64.log"
cmake --preset win32 -DKOVA_32_EMULADOR=$emulador >"$logs/configure-win32.log"
anota "configure (both builds)" "$t"

# ao_fundo <name> <command...>: runs the command in the background, its
# output in build/logs/<name>.log and its time in build/logs/<name>.tempo;
# its process id in $ultimo.
ao_fundo() {
  local nome=$1
  shift
  (
    t=$SECONDS
    status=0
    "$@" || status=$?
    echo "$((SECONDS - t))" >"$logs/$nome.tempo"
    exit $status
  ) >"$logs/$nome.log" 2>&1 &
  ultimo=$!
  fundo+=("$ultimo")
}
# espera_fundo <pid> <name> <what it is>: waits for it and notes both the
# wait and its own time; its exit status.
espera_fundo() {
  local t=$SECONDS status=0
  wait "$1" || status=$?
  anota "wait for $3" "$t"
  fases+=("$(printf '%-46s %5d s' "  ($3 itself)" "$(cat "$logs/$2.tempo" 2>/dev/null || echo 0)")")
  return $status
}

# The Wine prefix, made once by the 64-bit runner (the 32-bit run copies it),
# beside the 32-bit build. Its session is then stopped, so that the copy is
# of a prefix at rest.
faz_prefixo() {
  local status=0
  build/win64/wine-run.sh || status=$?
  parar_wine win64
  return $status
}
# The 32-bit run, on its own display and Wine session.
roda_win32() {
  KOVA_PREFIXO_MODELO="$PWD/build/win64/wineprefix" build/win32/wine-run.sh || return
  if [ "$emulador" = OFF ]; then
    echo "== 32-bit build: every test, natively ($modo32)"
    # A test that fails gets one more try, as in the 64-bit run.
    ctest --preset win32 -j 2 --repeat until-pass:2
    return
  fi
  echo "== 32-bit build: under the emulator ($modo32)"
  # The emulator itself now and then kills a threaded 32-bit process, even
  # one whose every test has passed (qemu: "uncaught target signal 11" as the
  # process ends): such an executable gets one more try too, and is named at
  # the end.
  if [ "$todos" = 1 ]; then
    ctest --preset win32 -LE fronteira --repeat until-pass:2
  else
    ctest --preset win32 -LE completo --repeat until-pass:2
  fi
}

set -m
ao_fundo prefixo faz_prefixo
prefixo=$ultimo

t=$SECONDS
cmake --build --preset win32 -j "$jobs"
anota "build win32" "$t"

espera_fundo "$prefixo" prefixo "the Wine prefix" || {
  cat "$logs/prefixo.log"
  echo "test.sh: the Wine prefix could not be made" >&2
  exit 1
}

ao_fundo win32 roda_win32
win32=$ultimo
# The fuzz targets of the readers of outside input, built natively and run
# over their seed corpora (fuzz/, tools/fuzz.sh): beside the rest.
ao_fundo fuzz tools/fuzz.sh
fuzz=$ultimo

t=$SECONDS
cmake --build --preset win64 -j "$jobs"
anota "build win64 (beside the 32-bit run)" "$t"

status=0
t=$SECONDS
echo "== 64-bit build: every test under Wine"
# The session is made before CTest starts, so that its first test does not
# spend its time limit on it.
build/win64/wine-run.sh
# A test process under Wine, rarely, ends at once with no output at all (seen
# about once in 4,000 starts, beside the 32-bit run): such a test gets one
# more try, and every test that needed it is named at the end.
ctest --preset win64 --repeat until-pass:2 2>&1 | tee "$logs/testes-win64.log" || status=$?
parar_wine win64
anota "tests win64 (beside the 32-bit run)" "$t"

win32_status=0
espera_fundo "$win32" win32 "the 32-bit run" || win32_status=$?
fuzz_status=0
espera_fundo "$fuzz" fuzz "the fuzz targets' seeds" || fuzz_status=$?
fundo=()
cat "$logs/win32.log"
[ "$win32_status" = 0 ] || status=$win32_status
echo "== fuzz targets over their seeds (tools/fuzz.sh)"
cat "$logs/fuzz.log"
[ "$fuzz_status" = 0 ] || status=$fuzz_status

# tentativas <log>: the tests that failed a try in that run, whatever the
# failure (a failed test, a crash, a time-out).
tentativas() {
  grep -o 'Test *#[0-9]*: [^ ]* \.*\*\*\*' "$1" | sed 's/Test *#[0-9]*: \([^ ]*\).*/\1/' | sort -u || true
}
for run in "64-bit:$logs/testes-win64.log" "32-bit:$logs/win32.log"; do
  segunda=$(tentativas "${run#*:}")
  if [ -n "$segunda" ]; then
    echo
    echo "== ${run%%:*} tests that failed a try (the second try decides)"
    echo "$segunda"
  fi
done

echo
echo "== time of each phase"
printf '%s\n' "${fases[@]}"
printf '%-46s %5d s\n' "whole run" $((SECONDS - inicio))
exit $status
