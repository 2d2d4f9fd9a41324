#!/usr/bin/env bash
# Thumbnails of colour-managed pictures against the same pictures untagged: 24-megapixel JPEGs
# through the program's thumbnail loading path, once as made (sRGB, nothing to convert) and
# once with an Adobe RGB profile embedded (the same compressed pixels, converted to the screen's
# colours). The two sets run interleaved, best of three each. Ends with
# "thumbnail_colour_managed_vs_plain <ratio>" (1 means colour management costs nothing).
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR}
count=${PICTAVO_BENCH_COUNT:-8}
inputs="$build/bench-input/colour"
adobe=/usr/share/color/icc/ghostscript/a98.icc
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command -v exiftool >/dev/null || { echo "run.sh: exiftool is missing (libimage-exiftool-perl)" >&2; exit 1; }
[ -r "$adobe" ] || { echo "run.sh: $adobe is missing (libgs-common)" >&2; exit 1; }

mkdir -p "$inputs/plain" "$inputs/managed" "$work/plain" "$work/managed"
plain=() managed=()
for i in $(seq 1 "$count"); do
  picture="$inputs/plain/photo$i.jpg" profiled="$inputs/managed/photo$i.jpg"
  [ -s "$picture" ] || "$build/bin/pictavo-make-fixture" jpeg "$picture" 6000 4000
  if [ ! -s "$profiled" ]; then
    exiftool -q -o "$profiled" "-ICC_Profile<=$adobe" -- "$picture"
  fi
  plain+=("$picture")
  managed+=("$profiled")
done

elapsed_ms() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}

best_plain="" best_managed=""
for _ in 1 2 3; do
  ms=$(elapsed_ms "$build/bin/pictavo-bench-thumbnails" "$work/plain" "${plain[@]}")
  if [ -z "$best_plain" ] || [ "$ms" -lt "$best_plain" ]; then best_plain=$ms; fi
  ms=$(elapsed_ms "$build/bin/pictavo-bench-thumbnails" "$work/managed" "${managed[@]}")
  if [ -z "$best_managed" ] || [ "$ms" -lt "$best_managed" ]; then best_managed=$ms; fi
done

per_image() { awk -v t="$1" -v n="$count" 'BEGIN { printf "%.1f", t / n }'; }
echo "pictures: $count JPEGs of 6000x4000, untagged and with an Adobe RGB profile"
echo "thumbnail_ms_per_image plain $(per_image "$best_plain") colour_managed $(per_image "$best_managed")"
echo "thumbnail_colour_managed_vs_plain $(awk -v a="$best_managed" -v b="$best_plain" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
