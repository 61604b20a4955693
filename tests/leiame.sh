#!/usr/bin/env bash
# LEIAME.txt as Notepad reads it: Windows-1252 (no byte that the code page
# leaves undefined, and the accented words come out right), CRLF line ends
# only, and the version named.
# Usage: leiame.sh <LEIAME.txt> <version>
set -euo pipefail
arquivo=$1 versao=$2

texto=$(iconv -f WINDOWS-1252 -t UTF-8 "$arquivo") || { echo "not Windows-1252"; exit 1; }
falhas=0
falha() { echo "$1"; falhas=$((falhas + 1)); }

for frase in "KOVA Básico — exemplo de uso do micro-terminal" "Versão $versao" "terminal-virtual" \
             "KovaBasico-$versao-win32.zip" "LUMQSB32.DLL" "LUMQSB32.original.dll" "KOVAGRAVA_OCULTA" \
             "KOVASIM_REPRODUZ" "gravador\\KovaReproduz.exe" "Abrir gravação…" "KOVASIM_CONTROLE" \
             "terminal-virtual\\KovaSim.exe" "Abrir roteiro…"; do
  grep -qF -- "$frase" <<<"$texto" || falha "missing: $frase"
done

crs=$(tr -cd '\r' <"$arquivo" | wc -c)
lfs=$(tr -cd '\n' <"$arquivo" | wc -c)
sem_cr=$(LC_ALL=C grep -c -v $'\r$' "$arquivo" || true)
fim=$(tail -c 2 "$arquivo" | od -An -tx1 | tr -d ' \n')
[ "$lfs" -gt 0 ] || falha "no line ends"
[ "$sem_cr" -eq 0 ] || falha "$sem_cr lines end in a bare LF"
[ "$crs" -eq "$lfs" ] || falha "$crs CRs for $lfs LFs: a CR outside a line end"
[ "$fim" = "0d0a" ] || falha "last line does not end in CRLF"
[ "$falhas" -eq 0 ]
