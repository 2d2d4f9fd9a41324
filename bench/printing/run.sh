#!/usr/bin/env bash
# Prints a 100-megapixel JPEG on 44-inch roll paper through the virtual printer, once with the
# program's print path and once with `lp` on the same queue, and compares the wall time until
# each job is done and the peak memory of each side (the client and CUPS's filters).
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
vp="$here/../../tools/virtual-printer/virtual-printer"
work=$(mktemp -d /tmp/pictavo-bench-print-XXXXXX)
queue=Zarno_PX-4400
paper="Roll 44 in x 2000 mm"
cleanup() {
  "$vp" stop "$work/vp" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

[ -x "$build/bin/bench_print_page" ] || { echo "run.sh: build bench_print_page first" >&2; exit 1; }
CUPS_SERVER=$("$vp" start "$work/vp" zarno-px4400 | sed -n 's/^CUPS_SERVER=//p')
export CUPS_SERVER
export QT_QPA_PLATFORM=offscreen

# 12000 x 8334: two smooth bands and one of noise, so the JPEG is a photograph's size.
vips sines "$work/a.v" 12000 8334 --hfreq 9 --vfreq 5 --uchar
vips sines "$work/b.v" 12000 8334 --hfreq 3 --vfreq 11 --uchar
vips gaussnoise "$work/c.v" 12000 8334 --mean 128 --sigma 24
vips cast "$work/c.v" "$work/c8.v" uchar
vips bandjoin "$work/a.v $work/b.v $work/c8.v" "$work/rgb.v"
vips copy "$work/rgb.v" "$work/picture.jpg[Q=90]" --interpretation srgb
echo "picture: 12000 x 8334 pixels, $(( $(stat -c %s "$work/picture.jpg") / 1048576 )) MiB JPEG"

cupsd_pid=$(cat "$work/vp/state/cupsd.pid")

# Peak resident memory (KiB) of CUPS's filters and backend while a job runs.
sample_filters() {
  local peak=0 total
  while [ ! -f "$work/stop-sampling" ]; do
    total=$(ps --ppid "$cupsd_pid" -o rss= 2>/dev/null | awk '{s+=$1} END {print s+0}')
    [ "$total" -gt "$peak" ] && peak=$total
    sleep 0.02
  done
  echo "$peak" >"$work/filter-peak"
}

wait_until_done() {
  local deadline=$(( $(date +%s) + 900 ))
  while [ -n "$(lpstat -o "$queue" 2>/dev/null)" ]; do
    [ "$(date +%s)" -lt "$deadline" ] || { echo "print_vs_lp: a job did not finish" >&2; exit 1; }
    sleep 0.02
  done
}

# run NAME COMMAND...: wall seconds until the job is done; filter peak in $work/filter-peak.
run() {
  rm -f "$work/stop-sampling" "$work/vp/out/$queue"-*.pdf
  sample_filters &
  local sampler=$! start end
  start=$(date +%s.%N)
  "$@" >"$work/$(basename "$1").out"
  wait_until_done
  end=$(date +%s.%N)
  touch "$work/stop-sampling"
  wait "$sampler"
  compgen -G "$work/vp/out/$queue-*.pdf" >/dev/null || { echo "print_vs_lp: $1 produced no output" >&2; exit 1; }
  awk -v a="$start" -v b="$end" 'BEGIN {printf "%.3f", b - a}' 
}

pictavo_seconds=$(run "$build/bin/bench_print_page" "$queue" "$paper" "$work/picture.jpg")
pictavo_filters=$(cat "$work/filter-peak")
pictavo_client=$(sed -n 's/^client_peak_mib //p' "$work/bench_print_page.out" 2>/dev/null || true)
mv "$work/vp/out/$queue"-*.pdf "$work/pictavo.pdf"
lp_seconds=$(run lp -d "$queue" -o PageSize=Roll1118x2000mm -o fit-to-page "$work/picture.jpg")
lp_filters=$(cat "$work/filter-peak")

echo "pictavo: ${pictavo_seconds}s, client peak ${pictavo_client} MiB, filters peak $(( pictavo_filters / 1024 )) MiB"
echo "lp:      ${lp_seconds}s, filters peak $(( lp_filters / 1024 )) MiB"
pdfimages -list "$work/pictavo.pdf" | sed -n '3p' | awk '{print "pictavo page embeds " $4 " x " $5 " " $9}'
awk -v a="$pictavo_seconds" -v b="$lp_seconds" 'BEGIN {printf "print_vs_lp %.3f\n", a / b}' 
