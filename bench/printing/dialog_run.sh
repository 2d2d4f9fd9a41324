#!/usr/bin/env bash
# The print dialog's first opening with two of the maker's queues, beside `lpoptions -p Q -l`
# for each queue (what a shell user runs to see the same options), best of five runs each.
# `lpoptions` finds a queue's PPD through the printer URI the scheduler reports, which names a
# TCP port; the private daemon listens on its socket only, so there the peer cannot read the
# options: the run says so and gives no ratio rather than comparing with a failure.
set -euo pipefail
build=${1:?usage: dialog_run.sh BUILD_DIR}
source "$(dirname "$0")/../private-printer.sh"
start_private_printer dialog zarno-px4400 zarno-px2400
[ -x "$build/bin/bench_print_dialog_open" ] || { echo "dialog_run.sh: build bench_print_dialog_open first" >&2; exit 1; }
export LD_LIBRARY_PATH="$build/lib:$build/resources${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
queues=$(lpstat -e | grep '^Zarno_' || true)
[ -n "$queues" ] || { echo "dialog_run.sh: the virtual printer has no queues" >&2; exit 1; }

now() { date +%s.%N; }
smaller() { awk -v a="$1" -v b="$2" 'BEGIN {print (a < b) ? a : b}'; }

best_dialog=999 best_reopen=999 best_lp=999 lp_error=""
for _ in 1 2 3 4 5; do
  "$build/bin/bench_print_dialog_open" >"$work/dialog.out"
  best_dialog=$(smaller "$(sed -n 's/^open_seconds //p' "$work/dialog.out")" "$best_dialog")
  best_reopen=$(smaller "$(sed -n 's/^reopen_seconds //p' "$work/dialog.out")" "$best_reopen")
  start=$(now)
  for q in $queues; do
    if ! lpoptions -p "$q" -l 2>"$work/lpoptions.err" >/dev/null || [ -s "$work/lpoptions.err" ]; then
      lp_error=$(head -1 "$work/lpoptions.err")
      break 2
    fi
  done
  best_lp=$(smaller "$(awk -v a="$start" -v b="$(now)" 'BEGIN {print b - a}')" "$best_lp")
done
printf 'print_dialog_open_seconds %.4f (%s queues)\n' "$best_dialog" "$(echo "$queues" | wc -l)"
printf 'print_dialog_reopen_seconds %.4f\n' "$best_reopen"
sed -n 's/^\(re\)\{0,1\}open_ppd_/&/p' "$work/dialog.out" | sed 's/^/print_dialog_/'
if [ -n "$lp_error" ]; then
  echo "print_dialog_open_vs_lpoptions not measured: $lp_error"
  exit 0
fi
printf 'lpoptions_seconds %.4f\n' "$best_lp"
awk -v a="$best_dialog" -v b="$best_lp" 'BEGIN {printf "print_dialog_open_vs_lpoptions %.2f\n", a / b}'
