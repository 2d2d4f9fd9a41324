#!/usr/bin/env bash
# The main window opening folders, offscreen in a 1600 x 1000 window, beside vipsthumbnail on the
# same files. Every figure is taken in turns with its peer (PICTAVO_BENCH_ROUNDS rounds, 3 unless
# set), the best of each kept:
# - folder_load_vs_parallel_vipsthumbnail: the whole loading run over a folder of plain 24-MP
#   JPEGs against `vipsthumbnail -s 158` over the same files run as one process per core
#   (xargs -P $(nproc)), the machine's decoding floor;
# - first_screen_vs_vipsthumbnail: the first screen of that folder with nothing cached, against
#   vipsthumbnail making as many thumbnails in one process;
# - first_screen_cached_vs_vipsthumbnail: the same first screen with the shared thumbnail cache
#   written by the program's own earlier run (and, on its own line, by a script following the
#   standard, as another program on the desktop would);
# - first_screen_dcf_camera_jpeg_vs_vipsthumbnail: camera JPEGs whose Exif thumbnail is the DCF
#   160 x 120 with black bars around the 3:2 frame;
# - grid_redraw_2x_vs_1x and first_screen_2x_vs_1x: the window on a 2x screen (QT_SCALE_FACTOR=2)
#   against the same window at 1x, in turns, over a folder of 100 of the same pictures: a whole
#   redraw of the grid's screen (four times the device pixels), and the first screen with
#   nothing cached.
# The folder holds PICTAVO_BENCH_FOLDER_COUNT pictures (1000 unless set; PICTAVO_BENCH_QUICK=1
# makes it 100 and one round): a few distinct pictures, generated once into the build folder on
# every core, linked under as many names (each name is its own entry in the cache).
# "tick_work" is the window's own time in its loading ticks; the rest of the run is waiting for
# the workers and the tick's pacing.
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
vp="$here/../../tools/virtual-printer/virtual-printer"
script="$here/../../tools/thumbnail-cache/write-entries.py"
if [ "${PICTAVO_BENCH_QUICK:-0}" = 1 ]; then
  count=${PICTAVO_BENCH_FOLDER_COUNT:-100}
  export PICTAVO_BENCH_ROUNDS=${PICTAVO_BENCH_ROUNDS:-1}
else
  count=${PICTAVO_BENCH_FOLDER_COUNT:-1000}
fi
rounds=${PICTAVO_BENCH_ROUNDS:-3}
distinct=24 camera_count=60 cores=$(nproc)
inputs="$build/bench-input/mainwnd"
work=$(mktemp -d /tmp/pictavo-bench-mainwnd-XXXXXX)
cleanup() {
  "$vp" stop "$work/vp" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

for tool in vipsthumbnail python3 xargs; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is missing (scripts/install-deps)" >&2; exit 1; }
done
bin="$build/bin/pictavo-bench-mainwnd"
fixture="$build/bin/pictavo-make-fixture"
[ -x "$bin" ] || { echo "run.sh: build pictavo-bench-mainwnd first" >&2; exit 1; }

# The window asks the printing system for the maker's printers, as it does on a user's machine.
CUPS_SERVER=$("$vp" start "$work/vp" zarno-px4400 | sed -n 's/^CUPS_SERVER=//p')
export CUPS_SERVER
export QT_QPA_PLATFORM=offscreen
# A private home: the folder tree reaches the pictures through Documents, the settings stay here.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"

# make_inputs KIND PREFIX N: N distinct 6000 x 4000 pictures in the build folder, made once, on
# every core.
make_inputs() {
  local kind=$1 prefix=$2 n=$3 i
  mkdir -p "$inputs"
  for i in $(seq -w 1 "$n"); do
    [ -s "$inputs/$prefix$i.jpg" ] || printf '%s\0' "$inputs/$prefix$i.jpg"
  done | xargs -0 -r -P "$cores" -I{} "$fixture" "$kind" {} 6000 4000
}
# fill_folder NAME PREFIX DISTINCT COUNT: COUNT names below Documents for the distinct pictures.
fill_folder() {
  local folder="$HOME/Documents/$1" prefix=$2 n=$3 total=$4 i source
  mkdir -p "$folder"
  for i in $(seq 1 "$total"); do
    source="$inputs/$prefix$(printf '%0*d' "${#n}" $(( (i - 1) % n + 1 ))).jpg"
    ln "$source" "$folder/$(printf 'picture%05d.jpg' "$i")" 2>/dev/null || cp "$source" "$folder/$(printf 'picture%05d.jpg' "$i")"
  done
}
make_inputs jpeg plain "$distinct"
make_inputs dcf-camera-jpeg dcf "$camera_count"
fill_folder plain plain "$distinct" "$count"
fill_folder dcf dcf "$camera_count" "$camera_count"
fill_folder density plain "$distinct" 100
plain=("$HOME/Documents/plain"/*.jpg)
dcf=("$HOME/Documents/dcf"/*.jpg)

now_ms() { date +%s%3N; }
field() { awk -v k="$1" '{ for (i = 1; i < NF; i++) if ($i == k) print $(i + 1) }' <<<"$2"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b > 0 ? a / b : 0) }'; }
# keep_best NAME VALUE: NAME becomes the smaller of its value so far and VALUE.
keep_best() { if [ -z "${!1:-}" ] || [ "$2" -lt "${!1}" ]; then printf -v "$1" '%s' "$2"; fi; }

# ours CACHE FOLDER: the window over the folder with the shared cache at CACHE.
ours() { XDG_CACHE_HOME="$1" "$bin" "$HOME/Documents/$2"; }
# ours_at RATIO CACHE FOLDER: the same on a screen of RATIO device pixels per logical pixel.
ours_at() { QT_SCALE_FACTOR="$1" ours "$2" "$3"; }
# vips_one FILE…: vipsthumbnail over the files in one process; prints milliseconds.
vips_one() {
  rm -rf "$work/vips" && mkdir -p "$work/vips"
  local start
  start=$(now_ms)
  vipsthumbnail -s 158 -o "$work/vips/%s.jpg" "$@"
  echo $(( $(now_ms) - start ))
}
# vips_parallel FILE…: the same, one process per core, each with its share of the files.
vips_parallel() {
  rm -rf "$work/vips" && mkdir -p "$work/vips"
  local start per=$(( ($# + cores - 1) / cores ))
  start=$(now_ms)
  printf '%s\0' "$@" | xargs -0 -P "$cores" -n "$per" vipsthumbnail -s 158 -o "$work/vips/%s.jpg"
  echo $(( $(now_ms) - start ))
}

# Another program's cache: 256-pixel thumbnails by vipsthumbnail, written into the cache by the
# standard's rules.
mkdir -p "$work/peer-png"
printf '%s\0' "${plain[@]}" | xargs -0 -P "$cores" -n 64 vipsthumbnail -s 256 -o "$work/peer-png/%s.png"
pairs=()
for picture in "${plain[@]}"; do pairs+=("$picture" "$work/peer-png/$(basename "${picture%.jpg}").png"); done
python3 "$script" "$work/peer-cache/thumbnails" large "${pairs[@]}"

# A first run warms the files and tells how many cells the first screen has.
warm=$(ours "$work/warm-cache" plain)
cells=$(field first_screen_cells "$warm")
dcf_cells=$(field first_screen_cells "$(ours "$work/warm-cache" dcf)")

for round in $(seq 1 "$rounds"); do
  fresh="$work/cache-$round"
  run=$(ours "$fresh" plain)  # nothing cached yet; the run writes the cache
  keep_best screen_ms "$(field first_screen_ms "$run")"
  keep_best load_ms "$(field folder_load_ms "$run")"
  keep_best tick_ms "$(field tick_work_ms "$run")"
  keep_best vips_parallel_ms "$(vips_parallel "${plain[@]}")"
  keep_best vips_screen_ms "$(vips_one "${plain[@]:0:$cells}")"
  keep_best cached_ms "$(field first_screen_ms "$(ours "$fresh" plain)")"
  keep_best vips_screen_ms "$(vips_one "${plain[@]:0:$cells}")"
  keep_best peer_cached_ms "$(field first_screen_ms "$(ours "$work/peer-cache" plain)")"
  keep_best dcf_ms "$(field first_screen_ms "$(ours "$work/dcf-cache-$round" dcf)")"
  keep_best vips_dcf_ms "$(vips_one "${dcf[@]:0:$dcf_cells}")"
  for scale in 1 2; do
    run=$(ours_at "$scale" "$work/density-$scale-$round" density)
    keep_best "density_screen_${scale}x" "$(field first_screen_ms "$run")"
    keep_best "density_redraw_${scale}x" "$(field grid_redraw_us "$run")"
  done
done

echo "pictures: $count plain JPEGs of 6000x4000 ($distinct distinct), $camera_count DCF camera JPEGs; first screen: $cells cells; $rounds rounds; $cores cores"
echo "mainwnd_ms folder_load $load_ms (tick_work $tick_ms) parallel_vipsthumbnail $vips_parallel_ms" \
     "first_screen $screen_ms cached_own $cached_ms cached_by_script $peer_cached_ms vipsthumbnail $vips_screen_ms" \
     "dcf_first_screen $dcf_ms vipsthumbnail $vips_dcf_ms"
echo "density first_screen_ms 1x $density_screen_1x 2x $density_screen_2x grid_redraw_us 1x $density_redraw_1x 2x $density_redraw_2x"
# The comparisons, each as "<what>_vs_<peer> <ratio> (goal <= N)".
while read -r name ours_ms peer_ms goal; do
  echo "$name $(ratio "$ours_ms" "$peer_ms") (goal <= $goal)"
done <<EOF_COMPARISONS
folder_load_vs_parallel_vipsthumbnail $load_ms $vips_parallel_ms 1.3
first_screen_vs_vipsthumbnail $screen_ms $vips_screen_ms 0.5
first_screen_cached_vs_vipsthumbnail $cached_ms $vips_screen_ms 0.05
first_screen_cached_by_script_vs_vipsthumbnail $peer_cached_ms $vips_screen_ms 0.05
first_screen_dcf_camera_jpeg_vs_vipsthumbnail $dcf_ms $vips_dcf_ms 0.3
grid_redraw_2x_vs_1x $density_redraw_2x $density_redraw_1x 4.5
first_screen_2x_vs_1x $density_screen_2x $density_screen_1x 2
EOF_COMPARISONS
