#!/usr/bin/env bash
# Thumbnails of 16000x16000 pictures into the 158-pixel box, time and peak memory of the
# program's path (pictavo-bench-thumbnails: the file's decoder code, then the loader's
# fallback) beside vipsthumbnail on the same files:
#   - a large TIFF with reduced-resolution levels, as large-format tools write them, thumbnailed
#     eight times in one process by each tool, best of three runs;
#   - two decompression bombs of about a megabyte, a tiled-deflate TIFF and a progressive JPEG,
#     one run each; the program refuses them within its decode budget and says so.
# Ends with "thumbnail_large_tiff_vs_vipsthumbnail <ratio>" (time; below 1: faster than the peer).
set -euo pipefail
build=${1:?usage: large.sh BUILD_DIR}
inputs="$build/bench-input/imaging"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

command -v vipsthumbnail >/dev/null || { echo "large.sh: vipsthumbnail is missing (libvips-tools)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "large.sh: /usr/bin/time is missing (time)" >&2; exit 1; }

mkdir -p "$inputs" "$work/ours" "$work/vips"
input() {
  local kind=$1 path="$inputs/$2"
  [ -s "$path" ] || "$build/bin/pictavo-make-fixture" "$kind" "$path" 16000 16000
  echo "$path"
}
large=$(input large-tiff large-16000.tif)
tiff_bomb=$(input tiff-bomb tiff-bomb-16000.tif)
jpeg_bomb=$(input jpeg-bomb jpeg-bomb-16000.jpg)
large_copies=()
for i in $(seq 1 8); do
  ln -f "$large" "$work/large$i.tif"
  large_copies+=("$work/large$i.tif")
done

# "<milliseconds> <peak KiB> <exit status>" of one run of the command.
run_once() {
  local status=0
  /usr/bin/time -o "$work/time" -f "%e %M" "$@" >/dev/null 2>&1 || status=$?
  tail -n 1 "$work/time" | awk -v s="$status" '{ printf "%d %d %d\n", $1 * 1000, $2, s }'
}

# The run with the least time of three.
run_best() {
  local best="" line
  for _ in 1 2 3; do
    line=$(run_once "$@")
    if [ -z "$best" ] || [ "${line%% *}" -lt "${best%% *}" ]; then best=$line; fi
  done
  echo "$best"
}

ours=("$build/bin/pictavo-bench-thumbnails" "$work/ours")
vips=(vipsthumbnail -s 158 -o "$work/vips/%s.jpg")

report() {
  local what=$1 ours_line=$2 vips_line=$3
  read -r ours_ms ours_kib ours_status <<<"$ours_line"
  read -r vips_ms vips_kib vips_status <<<"$vips_line"
  local ours_result=drawn vips_result=drawn
  [ "$ours_status" = 0 ] || ours_result=refused
  [ "$vips_status" = 0 ] || vips_result=failed
  echo "$what pictavo ${ours_ms} ms ${ours_kib} KiB $ours_result; vipsthumbnail ${vips_ms} ms ${vips_kib} KiB $vips_result"
}

echo "pictures: 16000x16000; large TIFF $(du -k "$large" | cut -f1) KiB with reduced levels (8 thumbnails a run)," \
  "tiled-deflate TIFF bomb $(du -k "$tiff_bomb" | cut -f1) KiB, progressive JPEG bomb $(du -k "$jpeg_bomb" | cut -f1) KiB"
large_ours=$(run_best "${ours[@]}" "${large_copies[@]}")
large_vips=$(run_best "${vips[@]}" "${large_copies[@]}")
report thumbnail_large_tiff "$large_ours" "$large_vips"
report thumbnail_tiff_bomb "$(run_once "${ours[@]}" "$tiff_bomb")" "$(run_once "${vips[@]}" "$tiff_bomb")"
report thumbnail_jpeg_bomb "$(run_once "${ours[@]}" "$jpeg_bomb")" "$(run_once "${vips[@]}" "$jpeg_bomb")"
awk -v a="${large_ours%% *}" -v b="${large_vips%% *}" \
  'BEGIN { printf "thumbnail_large_tiff_vs_vipsthumbnail %.2f\n", (b > 0 ? a / b : 0) }'
