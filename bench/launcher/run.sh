#!/usr/bin/env bash
# The launcher bar, offscreen, in one run:
# - starting a program with 100 selected unedited JPEGs, from the launcher's Launch until the
#   recording program has written its record, beside `gio launch` of a desktop file that runs
#   the same program with %F and the same pictures; PICTAVO_BENCH_LAUNCH_ROUNDS alternating
#   rounds, medians. Ends with "launch_vs_gio_launch <ratio>" (below 1: faster than gio);
# - ten programs whose desktop entries name icons of the icon theme (32, 48 and 256 pixels):
#   the first build of the bar, as a drop of the ten on it makes it (entries, icon lookups,
#   buttons made and painted), and a rebuild of its buttons.
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR}
rounds=${PICTAVO_BENCH_LAUNCH_ROUNDS:-40}
inputs="$build/bench-input/launcher"
work=$(mktemp -d /tmp/pictavo-bench-launcher-XXXXXX)
trap 'rm -rf "$work"' EXIT

command -v gio >/dev/null || { echo "run.sh: gio is missing (libglib2.0-bin)" >&2; exit 1; }
command -v vips >/dev/null || { echo "run.sh: vips is missing (libvips-tools)" >&2; exit 1; }
bin="$build/bin/pictavo-bench-launcher"
[ -x "$bin" ] || { echo "run.sh: build pictavo-bench-launcher first" >&2; exit 1; }
[ -x "$build/bin/pictavo_argv_recorder" ] || { echo "run.sh: build pictavo_argv_recorder first" >&2; exit 1; }

# A private home and data folder: no installed poster application, no installed entries but ours.
export QT_QPA_PLATFORM=offscreen HOME="$work/home" XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/home/.config"
export PICTAVO_REGISTRY_DIR="$work/registry" PICTAVO_RECORD_DIR="$work/records"
mkdir -p "$HOME" "$XDG_DATA_HOME/applications" "$PICTAVO_REGISTRY_DIR" "$PICTAVO_RECORD_DIR" "$work/programs" "$inputs"

pictures=()
for i in $(seq -w 1 100); do
  picture="$inputs/picture-$i.jpg"
  [ -s "$picture" ] || "$build/bin/pictavo-make-fixture" jpeg "$picture" 640 480
  pictures+=("$picture")
done

# program N: a copy of the recording program with a desktop entry that names icon N.
make_program() {
  local n=$1 program="$work/programs/program-$1" size
  cp "$build/bin/pictavo_argv_recorder" "$program"
  printf '[Desktop Entry]\nType=Application\nName=Program %s\nExec=%s %%F\nIcon=pictavo-bench-%s\n' \
    "$n" "$program" "$n" >"$XDG_DATA_HOME/applications/pictavo-bench-$n.desktop"
  vips sines "$work/icon.v" 256 256 --hfreq "$n" --vfreq 3 --uchar
  for size in 32 48 256; do
    mkdir -p "$XDG_DATA_HOME/icons/hicolor/${size}x$size/apps"
    vips resize "$work/icon.v" "$XDG_DATA_HOME/icons/hicolor/${size}x$size/apps/pictavo-bench-$n.png" \
      "$(awk -v s="$size" 'BEGIN { print s / 256 }')"
  done
}
programs=()
for n in $(seq 1 10); do
  make_program "$n"
  programs+=("$work/programs/program-$n")
done

launch=$("$bin" launch "$rounds" "${programs[0]}" "$XDG_DATA_HOME/applications/pictavo-bench-1.desktop" "${pictures[@]}")
buttons=$("$bin" buttons "$rounds" "${programs[@]}")
echo "launch: $launch"
echo "buttons: $buttons"
field() { awk -v k="$1" '{ for (i = 1; i < NF; i++) if ($i == k) print $(i + 1) }' <<<"$2"; }
echo "launcher_ten_entries_ms first_build $(field first_build_ms "$buttons") rebuild $(field rebuild_ms "$buttons")"
awk -v a="$(field launch_ms "$launch")" -v b="$(field gio_launch_ms "$launch")" \
  'BEGIN { printf "launch_vs_gio_launch %.3f\n", (b > 0 ? a / b : 0) }'
