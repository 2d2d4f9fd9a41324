#!/usr/bin/env bash
# How faithfully the printed page keeps the pictures' colours: the colour chart in every space,
# printed through the program's job to the virtual printer and rendered with Ghostscript's colour
# management, against LittleCMS's conversion of each file (CIEDE2000 over every patch).
set -euo pipefail
build=${1:?usage: colour_run.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
vp="$here/../../tools/virtual-printer/virtual-printer"
work=$(mktemp -d /tmp/pictavo-bench-colour-XXXXXX)
cleanup() {
  "$vp" stop "$work/vp" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

[ -x "$build/bin/bench_print_colour" ] || { echo "colour_run.sh: build bench_print_colour first" >&2; exit 1; }
CUPS_SERVER=$("$vp" start "$work/vp" zarno-px4400 | sed -n 's/^CUPS_SERVER=//p')
export CUPS_SERVER QT_QPA_PLATFORM=offscreen
export LD_LIBRARY_PATH="$build/lib:$build/resources${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
"$build/bin/bench_print_colour" Zarno_PX-4400 "$work/vp/out"
