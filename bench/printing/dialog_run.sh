#!/usr/bin/env bash
# The print dialog's first opening with two of the maker's queues, beside `lpoptions -p Q -l`
# for each queue (what a shell user runs to see the same options). A peer that cannot read the
# queues' options stops the run: its time would not be a comparison.
set -euo pipefail
build=${1:?usage: dialog_run.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
vp="$here/../../tools/virtual-printer/virtual-printer"
work=$(mktemp -d /tmp/pictavo-bench-dialog-XXXXXX)
cleanup() {
  "$vp" stop "$work/vp" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

[ -x "$build/bin/bench_print_dialog_open" ] || { echo "dialog_run.sh: build bench_print_dialog_open first" >&2; exit 1; }
CUPS_SERVER=$("$vp" start "$work/vp" zarno-px4400 zarno-px2400 | sed -n 's/^CUPS_SERVER=//p')
export CUPS_SERVER QT_QPA_PLATFORM=offscreen
export LD_LIBRARY_PATH="$build/lib:$build/resources${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
queues=$(lpstat -e | grep '^Zarno_' || true)
[ -n "$queues" ] || { echo "dialog_run.sh: the virtual printer has no queues" >&2; exit 1; }

best_dialog=999 best_lp=999
for _ in 1 2 3 4 5; do
  dialog=$("$build/bin/bench_print_dialog_open" | sed -n 's/^open_seconds //p')
  start=$(date +%s.%N)
  for q in $queues; do
    if ! lpoptions -p "$q" -l 2>"$work/lpoptions.err" >/dev/null || [ -s "$work/lpoptions.err" ]; then
      echo "dialog_run.sh: lpoptions could not read $q: $(cat "$work/lpoptions.err")" >&2
      exit 1
    fi
  done
  lp_seconds=$(echo "$(date +%s.%N) - $start" | bc -l)
  best_dialog=$(echo "if ($dialog < $best_dialog) $dialog else $best_dialog" | bc -l)
  best_lp=$(echo "if ($lp_seconds < $best_lp) $lp_seconds else $best_lp" | bc -l)
done
printf 'print_dialog_open_seconds %.4f\n' "$best_dialog"
printf 'lpoptions_seconds %.4f (%s queues)\n' "$best_lp" "$(echo "$queues" | wc -l)"
printf 'print_dialog_open_vs_lpoptions %.2f\n' "$(echo "$best_dialog / $best_lp" | bc -l)"
