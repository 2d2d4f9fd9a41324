#!/usr/bin/env bash
# Filling the folder list from 1,000 and 10,000 files and sorting it by name, and the sort alone
# beside the pass-by-pass bubble sort whose result it reproduces. Prints the fill-and-sort times
# and ends with "sort_by_name_vs_bubble_sort <ratio>" at the largest size both ran (below 1:
# faster than the bubble sort).
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR}
results=$(mktemp)
trap 'rm -f "$results"' EXIT

"$build/bin/bench_catalogue" --benchmark_out="$results" --benchmark_out_format=csv

# CSV rows: "name",iterations,real_time,cpu_time,time_unit,...
awk -F, '
  /^"BM_/ {
    name = $1; gsub(/"/, "", name)
    split(name, parts, "/")
    if (parts[2] !~ /^[0-9]+$/) next
    time[parts[1], parts[2]] = $3
    if (parts[1] == "BM_FillAndSortByName") printf "fill_and_sort_by_name_%s_ms %.2f\n", parts[2], $3
  }
  END {
    for (n = 1; n <= 100000; n++) {
      if (("BM_SortByName", n) in time && ("BM_BubbleSortByName", n) in time) {
        printf "sort_by_name_vs_bubble_sort_%d %.5f\n", n, time["BM_SortByName", n] / time["BM_BubbleSortByName", n]
        largest = n
      }
    }
    if (largest) printf "sort_by_name_vs_bubble_sort %.5f\n", time["BM_SortByName", largest] / time["BM_BubbleSortByName", largest]
  }' "$results"

# The grid: a full window of large cells redrawn and scrolled one wheel notch, and a selection
# click, each beside filling and blitting a window-sized QImage as often as the grid paints.
# Ends with "grid_redraw_vs_qimage_fill <ratio>" and "grid_click_vs_qimage_fill <ratio>".
"$build/bin/bench_grid" --benchmark_out="$results" --benchmark_out_format=csv >/dev/null
awk -F, '
  /^"BM_/ { name = $1; gsub(/"/, "", name); time[name] = $3 }
  END {
    printf "grid_redraw_and_wheel_notch_ms %.2f\n", time["BM_GridRedrawAndWheelNotch"]
    printf "grid_selection_click_ms %.2f\n", time["BM_GridSelectionClick"]
    printf "grid_redraw_vs_qimage_fill %.3f\n", time["BM_GridRedrawAndWheelNotch"] / time["BM_QImageFillAndBlitTwice"]
    printf "grid_click_vs_qimage_fill %.3f\n", time["BM_GridSelectionClick"] / time["BM_QImageFillAndBlitOnce"]
  }' "$results"
