# Sourced by the scripts that need a virtual X display. start_virtual_display SIZE FOLDER starts
# Xvfb on a display number it finds free itself (it writes the number into a file in FOLDER once
# it takes clients, so no other display is ever reached) and sets virtual_display (":N") and
# virtual_display_pid; it fails when Xvfb does not start.
start_virtual_display() {
  local size=$1 number_file
  number_file=$(mktemp "$2/display-XXXXXX")
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$number_file" >/dev/null 2>&1 &
  virtual_display_pid=$!
  for _ in $(seq 600); do
    [ -s "$number_file" ] || ! kill -0 "$virtual_display_pid" 2>/dev/null && break
    sleep 0.1
  done
  if [ ! -s "$number_file" ]; then
    echo "the virtual display (Xvfb) did not start" >&2
    return 1
  fi
  virtual_display=:$(head -n 1 "$number_file")
}
