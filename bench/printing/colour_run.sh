#!/usr/bin/env bash
# How faithfully the printed page keeps the pictures' colours: the colour chart in every space,
# printed through the program's job to the virtual printer and rendered with Ghostscript's colour
# management, against LittleCMS's conversion of each file (CIEDE2000 over every patch).
set -euo pipefail
build=${1:?usage: colour_run.sh BUILD_DIR}
[ -x "$build/bin/bench_print_colour" ] || { echo "colour_run.sh: build bench_print_colour first" >&2; exit 1; }
source "$(dirname "$0")/../private-printer.sh"
start_private_printer colour zarno-px4400
export LD_LIBRARY_PATH="$build/lib:$build/resources${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
"$build/bin/bench_print_colour" Zarno_PX-4400 "$work/vp/out"
