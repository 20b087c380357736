#!/usr/bin/env bash
# Regenerates the sample layout and the sample scan in samples/ with sheetgen: 50 questions of
# 10 choices at 300 dpi, every question answered with a clean full mark, scanned with a slight
# tilt, blur and noise, so that it reads cleanly.
#
#   tools/sheetgen/make-samples.sh [path/to/sheetgen]     (default: build/bin/sheetgen)
set -euo pipefail
cd "$(dirname "$0")/../.."
sheetgen="${1:-build/bin/sheetgen}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$sheetgen" --out "$work" --name sample --questions 50 --choices 10 --kinds 0 --dpi 300 \
  --image-areas --seed 2024 --rotate-deg 0.15 --shift 6,-4 --blur --noise 2 \
  --format jpg --quality 85 >/dev/null

cp "$work/sample.ini" "samples/50問10択.ini"
cp "$work/sample.jpg" "samples/50問10択のスキャン画像サンプル.jpg"
echo "samples/50問10択.ini"
echo "samples/50問10択のスキャン画像サンプル.jpg"
