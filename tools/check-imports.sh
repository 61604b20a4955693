#!/usr/bin/env bash
# check-imports.sh OBJDUMP PROGRAM.EXE
# Passes when the program imports only Windows system DLLs and LUMQSB32.DLL,
# and from LUMQSB32.DLL exactly the eleven functions of the device library,
# by their plain names.
set -euo pipefail
objdump=$1
exe=$2

# The eleven names, written here by hand on purpose: the definition files and
# the start-up check are all made from device/LUMQSB32.funcoes, so a name lost or
# misspelt there would reach the program, the virtual terminal and the
# recorder alike and they would still agree with one another. This list is
# the independent witness of what the program imports; a twelfth function is
# added here too.
expected="Lumarq_KOVA_ComandoGenerico
Lumarq_KOVA_EnviaSerial
Lumarq_KOVA_EscreveDisplay
Lumarq_KOVA_FechaComunicacao
Lumarq_KOVA_IniciaComunicacao
Lumarq_KOVA_LeituraCodigoBarras
Lumarq_KOVA_LerBuffer
Lumarq_KOVA_LimpaDisplay
Lumarq_KOVA_PosicionaCursor
Lumarq_KOVA_SelecionaProtocolo
Lumarq_KOVA_VersaoFirmware"

system_dlls='^(KERNEL32|USER32|GDI32|msvcrt|ADVAPI32|WINMM|SHELL32|COMCTL32|ole32|OLEAUT32|UxTheme|api-ms-win-[a-z0-9-]+)\.dll$'

dump=$("$objdump" -p "$exe")
dlls=$(printf '%s\n' "$dump" | sed -n 's/^\s*DLL Name: //p')
status=0
while read -r dll; do
  [ -z "$dll" ] && continue
  if [ "$dll" = "LUMQSB32.DLL" ]; then continue; fi
  if ! printf '%s\n' "$dll" | grep -Eiq "$system_dlls"; then
    echo "unexpected DLL import: $dll"
    status=1
  fi
done <<<"$dlls"

# The names listed under LUMQSB32.DLL's import block.
names=$(printf '%s\n' "$dump" | awk '
  /DLL Name:/ { inside = ($3 == "LUMQSB32.DLL"); next }
  inside && /^[[:space:]]*$/ { if (seen) inside = 0; next }
  inside && /^[[:space:]]*[0-9a-f]+[[:space:]]+[0-9]+[[:space:]]+[^[:space:]]+/ { print $3; seen = 1 }
' | sort)

if [ "$names" != "$expected" ]; then
  echo "LUMQSB32.DLL imports differ from the eleven device functions:"
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$names") || true
  status=1
fi

if [ $status -eq 0 ]; then
  echo "imports of $(basename "$exe"): system DLLs and the eleven LUMQSB32.DLL functions"
  printf '%s\n' "$dlls" | sed 's/^/  /'
fi
exit $status
