#!/usr/bin/env bash
# The release test: makes this build's zip with CPack into a temporary folder,
# checks that it holds exactly the operator's layout with stripped binaries,
# unpacks it and runs test_pacote.exe under Wine against the unpacked program.
# Usage: pacote.sh <build dir> <zip name without .zip> <objdump> <wine runner> <test_pacote.exe>
set -euo pipefail
build_dir=$1 nome=$2 objdump=$3 runner=$4 teste=$5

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
$nome/gravador/LUMQSB32.DLL
$nome/terminal-virtual/KovaBasico.exe
$nome/terminal-virtual/LUMQSB32.DLL"
listado=$(unzip -Z1 "$zip" | grep -v '/$' | LC_ALL=C sort)
if [ "$listado" != "$esperado" ]; then
  printf 'zip holds:\n%s\nexpected:\n%s\n' "$listado" "$esperado"
  exit 1
fi

unzip -q "$zip" -d "$tmp/aberto"
for binario in KovaBasico.exe terminal-virtual/KovaBasico.exe terminal-virtual/LUMQSB32.DLL gravador/LUMQSB32.DLL; do
  if "$objdump" -h "$tmp/aberto/$nome/$binario" | grep -q '\.debug_'; then
    echo "$binario is not stripped"
    exit 1
  fi
done

# The program as a Windows path (Wine's Z: drive is the root folder).
programa="Z:$tmp/aberto/$nome/terminal-virtual/KovaBasico.exe"
export KOVA_PACOTE_PROGRAMA="${programa//\//\\}"
# The virtual terminal's panel stays closed: the test drives the program alone.
export KOVASIM_PAINEL=0
exec "$runner" "$teste"
