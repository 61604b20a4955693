#!/usr/bin/env bash
# The release test: makes this build's zip with CPack into a temporary folder,
# checks that it holds exactly the operator's layout with stripped binaries,
# unpacks it, replays a short recording of the console example with the
# unpacked KovaReproduz.exe, and runs test_pacote.exe under Wine against the
# unpacked program.
# Usage: pacote.sh <build dir> <zip name without .zip> <objdump> <wine runner> <test_pacote.exe> <ExemploConsole.exe>
set -euo pipefail
build_dir=$1 nome=$2 objdump=$3 runner=$4 teste=$5 exemplo=$6

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

cpack --config "$build_dir/CPackConfig.cmake" -B "$tmp/pacote" >"$tmp/cpack.log" 2>&1 || {
  cat "$tmp/cpack.log"
  exit 1
}
zip="$tmp/pacote/$nome.zip"
[ -f "$zip" ] || { echo "no $nome.zip made"; ls -R "$tmp/pacote"; exit 1; }
unzip -l "$zip"

esperado="$nome/KovaBasico.exe
$nome/LEIAME.txt
$nome/gravador/KovaReproduz.exe
$nome/gravador/LUMQSB32.DLL
$nome/terminal-virtual/KovaBasico.exe
$nome/terminal-virtual/KovaSim.exe
$nome/terminal-virtual/LUMQSB32.DLL
$nome/terminal-virtual/openapi.json"
listado=$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort)
if [ "$listado" != "$esperado" ]; then
  printf 'zip holds:\n%s\nexpected:\n%s\n' "$listado" "$esperado"
  exit 1
fi

unzip -q "$zip" -d "$tmp/aberto"
# The API's document as in the source tree, the one the library serves.
if ! cmp -s "$tmp/aberto/$nome/terminal-virtual/openapi.json" "$(dirname "$0")/../controle/openapi.json"; then
  echo "terminal-virtual/openapi.json is not controle/openapi.json"
  exit 1
fi
for binario in KovaBasico.exe terminal-virtual/KovaBasico.exe terminal-virtual/KovaSim.exe terminal-virtual/LUMQSB32.DLL gravador/LUMQSB32.DLL gravador/KovaReproduz.exe; do
  if "$objdump" -h "$tmp/aberto/$nome/$binario" | grep -q '\.debug_'; then
    echo "$binario is not stripped"
    exit 1
  fi
done

# A Windows path for a path here (Wine's Z: drive is the root folder).
janela() {
  local caminho="Z:$1"
  printf '%s' "${caminho//\//\\}"
}

# The unpacked gravador\KovaReproduz.exe, started from the top folder as the
# operator's notes say, finds the virtual terminal in terminal-virtual\ and
# replays a short session of the console example (ENTER at once, then the
# reader cancelled with ESC): the example matches it, exit 0.
mkdir "$tmp/programa"
cp "$exemplo" "$tmp/programa/"
printf '%s\r\n' \
  $'KOVAGRAVA\t1\t\t\t\t\tExemploConsole.exe\tclara' \
  $'1.0\t0\tIniciaComunicacao\t\t1' \
  $'2.0\t0\tSelecionaProtocolo\t0\t1' \
  $'3.0\t0\tLimpaDisplay\t0\t1' \
  $'4.0\t0\tEscreveDisplay\t0, "Ol\xE1! Tecle e confirme com ENTER."\t1' \
  $'5.0\t0\tPosicionaCursor\t0, 2, 0\t1' \
  $'6.0\t0\tLerBuffer\t0\t0x0D' \
  $'7.0\t0\tLeituraCodigoBarras\t0\t1' \
  $'8.0\t0\tLerBuffer\t0\t0x1B' \
  $'9.0\t0\tLerBuffer\t0\t0x0D' \
  $'10.0\t0\tFechaComunicacao\t\t1' >"$tmp/gravacao.kova"
codigo=0
(cd "$tmp/aberto/$nome" && KOVASIM_PAINEL=0 "$runner" gravador/KovaReproduz.exe --velocidade imediata \
  "$(janela "$tmp/gravacao.kova")" "$(janela "$tmp/programa/$(basename "$exemplo")")") || codigo=$?
if [ "$codigo" != 0 ]; then
  echo "the unpacked KovaReproduz.exe exited $codigo on a recording the console example matches"
  exit 1
fi

# The program as a Windows path (Wine's Z: drive is the root folder).
export KOVA_PACOTE_PROGRAMA="$(janela "$tmp/aberto/$nome/terminal-virtual/KovaBasico.exe")"
# The virtual terminal's panel stays closed: the test drives the program alone.
export KOVASIM_PAINEL=0
exec "$runner" "$teste"
