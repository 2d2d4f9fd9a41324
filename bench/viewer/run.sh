#!/usr/bin/env bash
# The preview, offscreen in a 1600 x 1000 window, beside vipsthumbnail making the same sizes
# from the same files in one process each:
# - the first cached rendering of every picture, stepping with the next-image command through
#   PICTAVO_BENCH_PREVIEW_COUNT 24-megapixel JPEGs at 300 dpi, a 100-megapixel one at 72 dpi
#   (its cache is held to the budget) and a 100-megapixel one at 300 dpi, the last;
# - one zoom step to 400 % and one pan step on the last, against its first rendering;
# - the peak memory once the last is also rendered with the image correction;
# - that peak for a 100-megapixel TIFF without reduced levels, 8-bit and 16-bit, each picture
#   in a process of its own, against vipsthumbnail's peak for the same size (the median of
#   five runs each, taken in turns: both peaks move with the number of decoding threads).
# The preview renders three pixels per millimetre: 6000 pixels at 300 dpi become 1524.
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR}
count=${PICTAVO_BENCH_PREVIEW_COUNT:-4}
inputs="$build/bench-input/viewer"
work=$(mktemp -d /tmp/pictavo-bench-viewer-XXXXXX)
trap 'rm -rf "$work"' EXIT

command -v vipsthumbnail >/dev/null || { echo "run.sh: vipsthumbnail is missing (libvips-tools)" >&2; exit 1; }
bin="$build/bin/pictavo-bench-preview"
[ -x "$bin" ] || { echo "run.sh: build pictavo-bench-preview first" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen HOME="$work/home"
mkdir -p "$inputs" "$HOME"

make_picture() {  # kind name width height
  [ -s "$inputs/$2" ] || "$build/bin/pictavo-make-fixture" "$1" "$inputs/$2" "$3" "$4"
}
small=()
for i in $(seq -w 1 "$count"); do
  make_picture jpeg "a-24mp-$i.jpg" 6000 4000
  small+=("$inputs/a-24mp-$i.jpg")
done
make_picture jpeg-72dpi y-100mp-72dpi.jpg 12240 8160
make_picture jpeg z-100mp-300dpi.jpg 12240 8160

result=$("$bin" "${small[@]}" "$inputs/y-100mp-72dpi.jpg" "$inputs/z-100mp-300dpi.jpg")
echo "preview: $result"
field() { awk -v k="$1" '{ for (i = 1; i < NF; i++) if ($i == k) print $(i + 1) }' <<<"$result"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
now_ms() { date +%s%3N; }

# The same sizes the preview renders: 1524 x 1016 for 24 MP at 300 dpi, 3108 x 2072 for 100 MP
# at 300 dpi, and the 72-dpi picture's 12954 x 8636 display held to 32 MP (6938 x 4625).
rm -rf "$work/vips" && mkdir -p "$work/vips"
start=$(now_ms)
vipsthumbnail -s 1524x1016 -o "$work/vips/%s.v" "${small[@]}"
vipsthumbnail -s 6938x4625 -o "$work/vips/%s.v" "$inputs/y-100mp-72dpi.jpg"
vipsthumbnail -s 3108x2072 -o "$work/vips/%s.v" "$inputs/z-100mp-300dpi.jpg"
vips=$(( $(now_ms) - start ))

echo "preview_first_render_ms $(field first_render_ms) vipsthumbnail_ms $vips ($count 24-MP JPEGs and two 100-MP JPEGs)"
echo "preview_first_render_vs_vipsthumbnail $(ratio "$(field first_render_ms)" "$vips")"
echo "preview_zoom_step_vs_first_render $(ratio "$(field zoom_step_ms)" "$(field last_first_render_ms)")"
echo "preview_pan_step_ms $(field pan_step_ms)"
echo "preview_zoom_step_ms $(field zoom_step_ms)"
echo "preview_peak_rss_mib $(( $(field peak_rss_kib) / 1024 ))"

# Peak resident KiB of one run of the preview, or of vipsthumbnail, on one picture.
preview_peak() { HOME="$work/home" "$bin" "$1" | awk '{ for (i = 1; i < NF; i++) if ($i == "peak_rss_kib") print $(i + 1) }'; }
vipsthumbnail_peak() {
  /usr/bin/time -f %M vipsthumbnail -s 3108x2072 -o "$work/vips/%s-tiff.v" "$1" 2>&1 >/dev/null | tail -1
}
median() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }
for depth in 8 16; do
  kind=tiff && [ "$depth" = 16 ] && kind=tiff-16bit
  make_picture "$kind" "t-100mp-$depth.tif" 12240 8160
  picture="$inputs/t-100mp-$depth.tif" ours=() theirs=()
  for run in 1 2 3 4 5; do
    ours+=("$(preview_peak "$picture")")
    theirs+=("$(vipsthumbnail_peak "$picture")")
  done
  mine=$(median "${ours[@]}") peer=$(median "${theirs[@]}")
  echo "preview_100mp_tiff_peak_vs_vipsthumbnail $(ratio "$mine" "$peer") ($depth-bit: $((mine / 1024)) MiB against $((peer / 1024)) MiB)"
done
