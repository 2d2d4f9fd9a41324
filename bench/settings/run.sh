#!/usr/bin/env bash
# The settings dialog's deletion of temporary files, beside find -delete on an identical folder
# in the same run: 5,000 files (some read-only, some hidden) and one sub-folder that stays.
# Best of three, each on freshly filled folders. Ours is the deletion's own time inside the
# program; find's is its whole run (its start takes about a millisecond).
# Ends with "clear_work_folder_vs_find_delete <ratio>".
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR}
count=${PICTAVO_BENCH_WORKFOLDER_COUNT:-5000}
bin="$build/bin/pictavo-bench-workfolder"
[ -x "$bin" ] || { echo "run.sh: build pictavo-bench-workfolder first" >&2; exit 1; }
work=$(mktemp -d /tmp/pictavo-bench-workfolder-XXXXXX)
trap 'rm -rf "$work"' EXIT

now_ns() { date +%s%N; }
ours_best="" peer_best=""
for round in 1 2 3; do
  "$bin" fill "$work/ours$round" "$count"
  "$bin" fill "$work/peer$round" "$count"
  ours=$(( $("$bin" clear "$work/ours$round") * 1000 ))
  start=$(now_ns); find "$work/peer$round" -maxdepth 1 ! -type d -delete; peer=$(( $(now_ns) - start ))
  [ -e "$work/ours$round/sub/kept.jpg" ] || { echo "run.sh: the sub-folder was not kept" >&2; exit 1; }
  if [ -z "$ours_best" ] || [ "$ours" -lt "$ours_best" ]; then ours_best=$ours; fi
  if [ -z "$peer_best" ] || [ "$peer" -lt "$peer_best" ]; then peer_best=$peer; fi
done
echo "clear_work_folder_us $(( ours_best / 1000 )) find_delete_us $(( peer_best / 1000 )) ($count files)"
awk -v a="$ours_best" -v b="$peer_best" 'BEGIN { printf "clear_work_folder_vs_find_delete %.2f\n", a / b }'
