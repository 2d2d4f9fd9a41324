#!/usr/bin/env bash
# Conversion of 24-megapixel camera JPEGs (orientation 6, Exif, GPS, thumbnail, colour
# profile) turned once at quality position 7: the program's export chain beside ImageMagick's
# `convert -rotate 90 -quality 78` (78: the JPEG quality of factor 58) on the same files, each
# tool run over all of them in one process, median of three runs, peak memory of each. Ends with
# "convert_jpeg_vs_imagemagick <ratio>" (below 1: faster than ImageMagick).
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR}
count=${PICTAVO_BENCH_COUNT:-4}
inputs="$build/bench-input/saving"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command -v convert >/dev/null || { echo "run.sh: ImageMagick's convert is missing" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "run.sh: /usr/bin/time is missing (package time)" >&2; exit 1; }

mkdir -p "$inputs"
pictures=()
for i in $(seq 1 "$count"); do
  picture="$inputs/portrait$i.jpg"
  [ -s "$picture" ] || "$build/bin/pictavo-make-fixture" portrait-jpeg "$picture" 6000 4000
  pictures+=("$picture")
done

ours_all() {
  rm -rf "$work/ours" && mkdir -p "$work/ours"
  "$build/bin/pictavo-bench-convert" "$work/ours" "${pictures[@]}" >/dev/null
}
imagemagick_all() {
  rm -rf "$work/magick" && mkdir -p "$work/magick"
  for picture in "${pictures[@]}"; do
    convert "$picture" -rotate 90 -quality 78 "$work/magick/$(basename "$picture")"
  done
}

# Wall-clock milliseconds of the command, median of three runs.
median_ms() {
  local runs=()
  for _ in 1 2 3; do
    local start end
    start=$(date +%s%N)
    "$@"
    end=$(date +%s%N)
    runs+=($(( (end - start) / 1000000 )))
  done
  printf '%s\n' "${runs[@]}" | sort -n | sed -n 2p
}
# Peak resident memory in MiB of one conversion of the first picture.
peak_mib() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1 | awk '{ printf "%.0f", $1 / 1024 }'; }

ours=$(median_ms ours_all)
magick=$(median_ms imagemagick_all)
mkdir -p "$work/peak"
ours_peak=$(peak_mib "$build/bin/pictavo-bench-convert" "$work/peak" "${pictures[0]}")
magick_peak=$(peak_mib convert "${pictures[0]}" -rotate 90 -quality 78 "$work/peak/magick.jpg")

per_image() { awk -v t="$1" -v n="$count" 'BEGIN { printf "%.0f", t / n }'; }
echo "pictures: $count camera JPEGs of 6000x4000 (decoded: $(( 6000 * 4000 * 3 / 1048576 )) MiB each)"
echo "convert_ms_per_image pictavo $(per_image "$ours") imagemagick $(per_image "$magick")"
echo "convert_peak_mib pictavo $ours_peak imagemagick $magick_peak"
echo "convert_jpeg_vs_imagemagick $(awk -v a="$ours" -v b="$magick" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')"
