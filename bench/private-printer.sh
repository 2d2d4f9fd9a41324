# Sourced by the run.sh scripts whose programs need the maker's printers: start_private_printer
# NAME QUEUE… makes the private work folder $work (mktemp, mode 0700) and starts the virtual
# printer's own CUPS daemon in it with the given queues; both go when the script exits. It
# exports CUPS_SERVER and QT_QPA_PLATFORM=offscreen.
start_private_printer() {
  local name=$1
  shift
  vp="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/../tools/virtual-printer/virtual-printer"
  work=$(mktemp -d "/tmp/pictavo-bench-$name-XXXXXX")
  trap '"$vp" stop "$work/vp" >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
  CUPS_SERVER=$("$vp" start "$work/vp" "$@" | sed -n 's/^CUPS_SERVER=//p')
  export CUPS_SERVER QT_QPA_PLATFORM=offscreen
}
