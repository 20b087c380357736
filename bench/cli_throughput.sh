#!/usr/bin/env bash
# Sheets per second of `omrex-cli read` with one and with two workers on 40 generated sheets at
# 300 dpi, against the engine runs alone (tavrin-read over the same images). Each figure is the
# fastest of three runs: on a shared machine noise only adds time.
#   bench/cli_throughput.sh [build-dir]
set -euo pipefail
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for i in $(seq 1 40); do
  "$build/bin/sheetgen" --out "$work/scans" --name "s$i" --questions 50 --choices 10 --dpi 300 \
    --seed "$i" --mix --noise 2 >/dev/null
done
mv "$work/scans/s1.ini" "$work/layout.ini"
rm -f "$work"/scans/*.ini "$work"/scans/*.expected
export OMR_REGISTRY_FILE="$work/registry"
"$build/bin/regsvr" "$build/lib/libtavrincom.so" >/dev/null

fastest() {  # fastest wall time in seconds of three runs of the command
  local best=""
  for _ in 1 2 3; do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s.%N)
    best=$(awk -v s="$start" -v e="$end" -v b="$best" 'BEGIN { d = e - s; if (b == "" || d < b) print d; else print b }')
  done
  echo "$best"
}
engine=$(fastest "$build/bin/tavrin-read" "$work/layout.ini" "$work"/scans/*.jpg)
one=$(fastest "$build/bin/omrex-cli" read --overwrite --jobs 1 --layout "$work/layout.ini" --out "$work/one" "$work/scans")
two=$(fastest "$build/bin/omrex-cli" read --overwrite --jobs 2 --layout "$work/layout.ini" --out "$work/two" "$work/scans")
awk -v e="$engine" -v o="$one" -v t="$two" 'BEGIN {
  printf "engine runs alone:  %.2f s (%.1f sheets/s)\n", e, 40 / e
  printf "omrex-cli --jobs 1: %.2f s (%.1f sheets/s), %.1f %% over the engine runs\n", o, 40 / o, (o / e - 1) * 100
  printf "omrex-cli --jobs 2: %.2f s (%.1f sheets/s), %.2f x --jobs 1\n", t, 40 / t, o / t
}'
cmp "$work/one-読取値.csv" "$work/two-読取値.csv" && echo "reading files identical"
