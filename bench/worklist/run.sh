#!/usr/bin/env bash
# The work list of the real main window with folders of thousands of small pictures (48 x 32
# JPEGs, hard links of one file), each scenario in a process of its own (see
# WorkListBenchMain.cpp). There is no peer: each figure is printed with its goal.
# - add_15000_to_10000_ms: the click that adds 15,000 pictures to a work list of 10,000;
# - mode_switch_5000_loaded_ms: back to folder mode with 5,000 thumbnails loaded, until loading
#   ends;
# - folder_20000_rss_kib_per_picture: resident memory added per picture by a folder of 20,000,
#   loaded, and the same 20,000 added to the work list;
# - longest_ui_stall_ms: the longest the window did not answer a 5-millisecond timer over all of
#   it.
# PICTAVO_BENCH_WORKLIST_SCALE (percent) shrinks the folders for a quick look.
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR}
source "$(dirname "$0")/../private-printer.sh"
start_private_printer worklist zarno-px4400
bin="$build/bin/pictavo-bench-worklist"
[ -x "$bin" ] || { echo "run.sh: build pictavo-bench-worklist first" >&2; exit 1; }

field() { awk -v k="$1" '{ for (i = 1; i < NF; i++) if ($i == k) print $(i + 1) }' <<<"$2"; }
# Each scenario in a fresh private home: its pictures, settings and caches go with it.
scenario() {
  local home="$work/home-$1"
  mkdir -m 700 "$home"
  HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" XDG_DATA_HOME="$home/.local/share" \
    "$bin" "$1"
  rm -rf "$home"
}

memory=$(scenario memory)
add=$(scenario add)
modes=$(scenario modes)
echo "memory: $memory"
echo "add: $add"
echo "modes: $modes"

pictures=$(field pictures "$memory")
per_picture=$(awk -v kib="$(field rss_added_kib "$memory")" -v n="$pictures" 'BEGIN { printf "%.1f", kib / n }')
stall=$(printf '%s\n' "$(field stall_ms "$memory")" "$(field stall_ms "$add")" "$(field stall_ms "$modes")" | sort -n | tail -1)
echo "add_15000_to_10000_ms $(field add_ms "$add") (goal <= 1000)"
echo "mode_switch_5000_loaded_ms $(field mode_switch_ms "$modes") (goal <= 500)"
echo "folder_20000_rss_kib_per_picture $per_picture (goal <= 80)"
echo "longest_ui_stall_ms $stall (goal <= 100)"
