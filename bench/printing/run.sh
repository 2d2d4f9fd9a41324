#!/usr/bin/env bash
# Prints a 100-megapixel picture (12000 x 8334) fitted on 44-inch roll paper through the virtual
# printer, once through the program's print job and once with `lp -o fit-to-page` of the same
# file on the same queue and paper, for a JPEG and for a TIFF. Compares the wall time until each
# job is done (the program's side: its print job, then CUPS until the job is complete), and the
# program's peak memory during its job against the decoded picture (width x height x 4 bytes).
# The TIFF is written in strips of 128 rows, as photo tools write them. A 16-bit TIFF master of
# the same picture prints through the program only (lp has no way to print it): its peak memory
# is given against the 8-bit decoded picture. Last, the print dialog's page preview following
# one change of layout, in milliseconds.
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR}
source "$(dirname "$0")/../private-printer.sh"
start_private_printer print zarno-px4400
queue=Zarno_PX-4400
paper="Roll 44 in x 2000 mm"
for program in bench_print_page bench_print_preview_update pictavo-make-fixture; do
  [ -x "$build/bin/$program" ] || { echo "run.sh: build $program first" >&2; exit 1; }
done

"$build/bin/pictavo-make-fixture" jpeg "$work/picture.jpg" 12000 8334
"$build/bin/pictavo-make-fixture" tiff "$work/picture.tif" 12000 8334
"$build/bin/pictavo-make-fixture" tiff-16bit "$work/picture16.tif" 12000 8334
for file in "$work/picture.jpg" "$work/picture.tif" "$work/picture16.tif"; do
  echo "$(basename "$file"): 12000 x 8334 pixels, $(( $(stat -c %s "$file") / 1048576 )) MiB"
done

now() { date +%s.%N; }
seconds_between() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", b - a}'; }
outputs() { find "$work/vp/out" -maxdepth 1 -name "$queue-*.pdf" | wc -l; }

wait_until_done() {
  local deadline=$(( $(date +%s) + 900 ))
  while [ -n "$(lpstat -o "$queue" 2>/dev/null)" ]; do
    [ "$(date +%s)" -lt "$deadline" ] || { echo "run.sh: a job did not finish" >&2; exit 1; }
    sleep 0.02
  done
}

# Checks that the job just done left one more PDF.
expect_output() {
  [ "$(outputs)" -eq "$1" ] || { echo "run.sh: $2 produced no output" >&2; exit 1; }
}

# pictavo FILE: seconds of the program's print job plus CUPS's work after it; the job's peak
# memory over the decoded picture in $work/peak-ratio.
pictavo() {
  local before start_wait end
  before=$(outputs)
  "$build/bin/bench_print_page" "$queue" "$paper" "$1" >"$work/page.out"
  start_wait=$(now)
  wait_until_done
  end=$(now)
  expect_output $(( before + 1 )) "the program"
  pdfimages -list "$(ls -t "$work/vp/out/$queue"-*.pdf | head -1)" | sed -n '3p' | awk '{print $4 " x " $5 " " $9}' >"$work/embeds"
  awk '/^job_peak_mib/ {p = $2} /^decoded_mib/ {d = $2} END {printf "%.3f", p / d}' "$work/page.out" >"$work/peak-ratio"
  awk -v s="$(sed -n 's/^submitted_seconds //p' "$work/page.out")" -v w="$(seconds_between "$start_wait" "$end")" \
    'BEGIN {printf "%.3f", s + w}'
}

lp_print() {
  local before start end
  before=$(outputs)
  start=$(now)
  lp -d "$queue" -o PageSize=Roll1118x2000mm -o fit-to-page "$1" >/dev/null
  wait_until_done
  end=$(now)
  expect_output $(( before + 1 )) "lp"
  seconds_between "$start" "$end"
}

compare() {  # NAME FILE
  local ours peak theirs
  ours=$(pictavo "$2")
  peak=$(cat "$work/peak-ratio")
  theirs=$(lp_print "$2")
  echo "$(basename "$2"): pictavo ${ours}s ($(sed -n 's/^job_peak_mib //p' "$work/page.out") MiB peak, decoded $(sed -n 's/^decoded_mib //p' "$work/page.out") MiB, page embeds $(cat "$work/embeds")), lp ${theirs}s"
  awk -v n="$1" -v a="$ours" -v b="$theirs" 'BEGIN {printf "%s_vs_lp %.3f\n", n, a / b}'
  echo "${1}_peak_vs_decoded $peak"
}

compare print_100mp "$work/picture.jpg"
compare print_100mp_tiff "$work/picture.tif"

pictavo "$work/picture16.tif" >"$work/seconds16"
echo "picture16.tif: pictavo $(cat "$work/seconds16")s ($(sed -n 's/^job_peak_mib //p' "$work/page.out") MiB peak, decoded at 8 bits $(sed -n 's/^decoded_mib //p' "$work/page.out") MiB, page embeds $(cat "$work/embeds"))"
echo "print_100mp_tiff16_peak_vs_decoded $(cat "$work/peak-ratio")"

"$build/bin/pictavo-make-fixture" jpeg "$work/preview.jpg" 3000 2000
"$build/bin/bench_print_preview_update" "$work/preview.jpg"
