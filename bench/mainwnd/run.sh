#!/usr/bin/env bash
# The main window opening a folder, offscreen in a 1600 x 1000 window, beside vipsthumbnail
# making 158-pixel thumbnails of the same files in one process (one run each: the window's
# run is paced by its 10-millisecond loading tick, so repeats change little):
# - the first screen of thumbnails, for JPEGs without and camera JPEGs with an Exif thumbnail;
# - the whole folder, split into the tick's pacing and the ticks' own work;
# - the peak memory the folder's loading added to the program.
# PICTAVO_BENCH_MAINWND_COUNT pictures of 6000x4000 per folder: with 60, a run takes about half a
# minute once the pictures exist (the first run also generates them, about two minutes more).
# "pacing" is the wall time outside the window's timer events (the tick's wait and other events).
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
vp="$here/../../tools/virtual-printer/virtual-printer"
count=${PICTAVO_BENCH_MAINWND_COUNT:-60}
inputs="$build/bench-input/mainwnd"
work=$(mktemp -d /tmp/pictavo-bench-mainwnd-XXXXXX)
cleanup() {
  "$vp" stop "$work/vp" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

command -v vipsthumbnail >/dev/null || { echo "run.sh: vipsthumbnail is missing (libvips-tools)" >&2; exit 1; }
bin="$build/bin/pictavo-bench-mainwnd"
[ -x "$bin" ] || { echo "run.sh: build pictavo-bench-mainwnd first" >&2; exit 1; }

# The window asks the printing system for the maker's printers, as it does on a user's machine.
CUPS_SERVER=$("$vp" start "$work/vp" zarno-px4400 | sed -n 's/^CUPS_SERVER=//p')
export CUPS_SERVER
export QT_QPA_PLATFORM=offscreen
# A private home: the folder tree reaches the pictures through Documents, the settings stay here.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"

# Generated once into the build folder, copied into the private Documents folder.
folder_of() {
  local kind=$1 name=$2 i picture
  mkdir -p "$inputs/$name" "$HOME/Documents/$name"
  for i in $(seq -w 1 "$count"); do
    picture="$inputs/$name/$name$i.jpg"
    [ -s "$picture" ] || "$build/bin/pictavo-make-fixture" "$kind" "$picture" 6000 4000
    cp "$picture" "$HOME/Documents/$name/"
  done
}
folder_of jpeg plain
folder_of camera-jpeg camera

now_ms() { date +%s%3N; }
# vipsthumbnail over the first `n` files of a folder, in one process; prints milliseconds.
vips_ms() {
  local folder=$1 n=$2 start
  local files=("$folder"/*.jpg)
  rm -rf "$work/vips" && mkdir -p "$work/vips"
  start=$(now_ms)
  vipsthumbnail -s 158 -o "$work/vips/%s.jpg" "${files[@]:0:$n}"
  echo $(( $(now_ms) - start ))
}
field() { awk -v k="$1" '{ for (i = 1; i < NF; i++) if ($i == k) print $(i + 1) }' <<<"$2"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }

plain=$("$bin" "$HOME/Documents/plain")
camera=$("$bin" "$HOME/Documents/camera")
echo "plain JPEGs:  $plain"
echo "camera JPEGs: $camera"

screen=$(field first_screen_cells "$plain")
camera_screen=$(field first_screen_cells "$camera")
vips_screen=$(vips_ms "$HOME/Documents/plain" "$screen")
vips_camera_screen=$(vips_ms "$HOME/Documents/camera" "$camera_screen")
vips_folder=$(vips_ms "$HOME/Documents/plain" "$count")

load=$(field folder_load_ms "$plain")
tick_work=$(field tick_work_ms "$plain")
pacing=$(field pacing_ms "$plain")
echo "pictures: $count JPEGs and $count camera JPEGs of 6000x4000; first screen: $screen cells"
echo "mainwnd_ms first_screen $(field first_screen_ms "$plain") vipsthumbnail $vips_screen" \
     "camera_first_screen $(field first_screen_ms "$camera") vipsthumbnail $vips_camera_screen" \
     "folder_load $load (tick_work $tick_work pacing $pacing) vipsthumbnail $vips_folder"
echo "folder_peak_memory_kib $(( $(field peak_rss_after_kib "$plain") - $(field peak_rss_before_kib "$plain") ))" \
     "(process peak $(field peak_rss_after_kib "$plain") KiB, $count images)"
echo "first_screen_vs_vipsthumbnail $(ratio "$(field first_screen_ms "$plain")" "$vips_screen")"
echo "first_screen_camera_jpeg_vs_vipsthumbnail $(ratio "$(field first_screen_ms "$camera")" "$vips_camera_screen")"
echo "folder_load_vs_vipsthumbnail $(ratio "$load" "$vips_folder")"
