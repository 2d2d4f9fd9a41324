#!/usr/bin/env bash
# Camera files, each comparison on the same files in one run, best of three taken in turns:
# - thumbnails of 24-megapixel camera JPEGs with an Exif thumbnail, beside vipsthumbnail;
# - RAW thumbnails from the embedded preview, beside LibRaw's simple_dcraw -e extraction plus
#   a decode of the extracted previews (LibRaw 0.20's dcraw_emu has no -e);
# - the half-size screen development of RAW files, beside dcraw_emu -h.
# Ends with one "<what>_vs_<peer> <ratio>" line per comparison (below 1: faster than the peer).
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR}
jpeg_count=${PICTAVO_BENCH_COUNT:-8}
raw_count=${PICTAVO_BENCH_RAW_COUNT:-3}
inputs="$build/bench-input/camera"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for tool in vipsthumbnail dcraw_emu simple_dcraw; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing (scripts/install-deps)" >&2; exit 1; }
done

mkdir -p "$inputs"
jpegs=() raws=()
for i in $(seq 1 "$jpeg_count"); do
  jpeg="$inputs/camera$i.jpg"
  [ -s "$jpeg" ] || "$build/bin/pictavo-make-fixture" camera-jpeg "$jpeg" 6000 4000
  jpegs+=("$jpeg")
done
for i in $(seq 1 "$raw_count"); do
  raw="$inputs/camera$i.kd2"
  [ -s "$raw" ] || "$build/bin/pictavo-make-fixture" raw "$raw" 6000 4000
  raws+=("$raw")
done

source "$(dirname "$0")/../best-ms.sh"

# LibRaw's extraction writes each preview beside its RAW file: work on copies in the work folder.
extract_and_decode() {
  rm -f "$work/extract"/*.thumb.jpg
  for raw in "$work"/extract/*.kd2; do simple_dcraw -e "$raw"; done
  vipsthumbnail -s 158 -o "$work/peer-thumbs/%s.jpg" "$work"/extract/*.thumb.jpg
}
develop_half() {
  rm -f "$work/develop"/*.ppm
  dcraw_emu -h "$work"/develop/*.kd2
}

mkdir -p "$work/ours" "$work/vips" "$work/extract" "$work/peer-thumbs" "$work/develop"
cp "${raws[@]}" "$work/extract/"
cp "${raws[@]}" "$work/develop/"

bin="$build/bin/pictavo-bench-camera"
jpeg_ours_all() { "$bin" jpeg-thumbnail "$work/ours" "${jpegs[@]}"; }
jpeg_vips_all() { vipsthumbnail -s 158 -o "$work/vips/%s.jpg" "${jpegs[@]}"; }
thumb_ours_all() { "$bin" raw-thumbnail "$work/ours" "$work"/extract/*.kd2; }
preview_ours_all() { "$bin" raw-preview "$work/ours" "$work"/develop/*.kd2; }
read -r jpeg_ours jpeg_vips thumb_ours thumb_libraw preview_ours preview_libraw < <(best_ms_interleaved \
  jpeg_ours_all jpeg_vips_all thumb_ours_all extract_and_decode preview_ours_all develop_half)

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
echo "pictures: $jpeg_count camera JPEGs and $raw_count RAW files of 6000x4000"
echo "camera_ms pictavo_jpeg_thumbnails $jpeg_ours vipsthumbnail $jpeg_vips" \
     "pictavo_raw_thumbnails $thumb_ours simple_dcraw_e_and_decode $thumb_libraw" \
     "pictavo_raw_previews $preview_ours dcraw_emu_h $preview_libraw"
echo "thumbnail_camera_jpeg_vs_vipsthumbnail $(ratio "$jpeg_ours" "$jpeg_vips")"
echo "raw_thumbnail_vs_dcraw_emu $(ratio "$thumb_ours" "$thumb_libraw")"
echo "raw_preview_vs_dcraw_emu $(ratio "$preview_ours" "$preview_libraw")"
