#!/usr/bin/env bash
# Thumbnails of 24-megapixel JPEGs into the 158-pixel box: the program's path beside
# vipsthumbnail and ImageMagick on the same files, each tool run over all of them in one
# process, best of three runs taken in turns. Ends with one "<what>_vs_<peer> <ratio>" line per peer (below 1:
# faster than the peer). Then large.sh: 16000 x 16000 pictures and decompression bombs.
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR}
count=${PICTAVO_BENCH_COUNT:-8}
inputs="$build/bench-input/imaging"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command -v vipsthumbnail >/dev/null || { echo "run.sh: vipsthumbnail is missing (libvips-tools)" >&2; exit 1; }
command -v convert >/dev/null || { echo "run.sh: ImageMagick's convert is missing" >&2; exit 1; }

mkdir -p "$inputs"
pictures=()
for i in $(seq 1 "$count"); do
  picture="$inputs/photo$i.jpg"
  [ -s "$picture" ] || "$build/bin/pictavo-make-fixture" jpeg "$picture" 6000 4000
  pictures+=("$picture")
done

source "$(dirname "$0")/../best-ms.sh"

imagemagick_all() {
  for picture in "${pictures[@]}"; do
    convert -define jpeg:size=316x316 "$picture" -thumbnail 158x158 "$work/magick/$(basename "$picture")"
  done
}

ours_all() { "$build/bin/pictavo-bench-thumbnails" "$work/ours" "${pictures[@]}"; }
vips_all() { vipsthumbnail -s 158 -o "$work/vips/%s.jpg" "${pictures[@]}"; }

mkdir -p "$work/ours" "$work/vips" "$work/magick"
read -r ours vips magick < <(best_ms_interleaved ours_all vips_all imagemagick_all)

per_image() { awk -v t="$1" -v n="$count" 'BEGIN { printf "%.1f", t / n }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
echo "pictures: $count JPEGs of 6000x4000"
echo "thumbnail_ms_per_image pictavo $(per_image "$ours") vipsthumbnail $(per_image "$vips") imagemagick $(per_image "$magick")"

PICTAVO_BENCH_PICTURES=$(IFS=:; echo "${pictures[*]}") "$build/bin/bench_imaging" --benchmark_min_time=1

echo "thumbnail_vs_vipsthumbnail $(ratio "$ours" "$vips")"
echo "thumbnail_vs_imagemagick $(ratio "$ours" "$magick")"

bash "$(dirname "$0")/large.sh" "$build"
