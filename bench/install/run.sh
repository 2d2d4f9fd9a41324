#!/usr/bin/env bash
# The installed program's start beside the build folder's, in the same run: from launch until
# its main window is up and, asked to end, closed again (the window's closing writes the
# settings file, which proves it was shown). Offscreen, against the virtual printer, a fresh
# home each start, best of five, the two programs taking turns.
# Ends with "installed_start_vs_build_start <ratio>" and the installed size.
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR}
here=$(cd "$(dirname "$0")" && pwd)
printer=$here/../../tools/virtual-printer/virtual-printer
work=$(mktemp -d /tmp/pictavo-bench-install-XXXXXX)
printer_dir=$build/run/bench-install-printer
mkdir -p "$build/run"
cleanup() {
  "$printer" stop "$printer_dir" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

cmake --install "$build" --prefix "$work/prefix" >/dev/null
export "$("$printer" start "$printer_dir")"
export QT_QPA_PLATFORM=offscreen LANG=C.UTF-8
unset LC_ALL LC_MESSAGES

# Whether process $1 has its own SIGTERM handler yet (it answers the signal from its event loop).
catches_term() {
  local mask
  mask=$(awk '/^SigCgt:/ { print $2 }' "/proc/$1/status" 2>/dev/null) || return 1
  [ -n "$mask" ] && (( (16#$mask >> 14) & 1 ))
}

# Whether process $1 runs (a zombie that has ended but is not yet waited for does not).
running() {
  local state
  state=$(awk '/^State:/ { print $2 }' "/proc/$1/status" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != Z ]
}

# Milliseconds from launch of program $1 until its main window was up and closed again.
start_ms() {
  local program=$1 home
  home=$(mktemp -d "$work/home-XXXXXX")
  mkdir -m 0700 "$home/runtime"
  local begin end pid
  begin=$(date +%s%N)
  HOME=$home XDG_DATA_HOME=$home/data XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache \
    XDG_RUNTIME_DIR=$home/runtime "$program" &
  pid=$!
  until catches_term "$pid"; do
    running "$pid" || { echo "run.sh: $program ended during start-up" >&2; exit 1; }
    sleep 0.002
  done
  # Asked again every few milliseconds until it ends: a signal that arrives during start-up is
  # taken by the first event loop, which may run before the window is up.
  while running "$pid"; do
    kill -TERM "$pid" 2>/dev/null || true
    sleep 0.005
  done
  end=$(date +%s%N)
  wait "$pid"
  [ -f "$home/data/Temp/Vardeno/iniFile/Vardeno.ini" ] || { echo "run.sh: $program showed no main window" >&2; exit 1; }
  echo $(( (end - begin) / 1000000 ))
}

installed_best="" build_best=""
for _ in 1 2 3 4 5; do
  installed=$(start_ms "$work/prefix/bin/pictavo")
  built=$(start_ms "$build/bin/pictavo")
  if [ -z "$installed_best" ] || [ "$installed" -lt "$installed_best" ]; then installed_best=$installed; fi
  if [ -z "$build_best" ] || [ "$built" -lt "$build_best" ]; then build_best=$built; fi
done
echo "installed_start_ms $installed_best build_start_ms $build_best"
awk -v a="$installed_best" -v b="$build_best" 'BEGIN { printf "installed_start_vs_build_start %.2f\n", a / b }'
shopt -s nullglob
packages=("$build"/pictavo_*.deb)
if [ ${#packages[@]} -gt 0 ]; then
  echo "package_installed_size_kib $(dpkg-deb -f "${packages[0]}" Installed-Size) (${packages[0]##*/})"
else
  echo "installed_size_kib $(du -sk "$work/prefix" | cut -f1) (cmake --install, unstripped; make package for the package's)"
fi
