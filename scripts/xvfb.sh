# Sourced by the test scripts: starts one Xvfb on a free display and exports
# DISPLAY; stop_xvfb ends it. -noreset: an X server resets when its last
# client leaves, and a test connecting during the reset would fail to open
# the display.
XVFB_PID=""
start_xvfb() {
  local fifo
  fifo="$(mktemp -u)"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  XVFB_PID=$!
  local number
  read -r number <"$fifo"
  rm -f "$fifo"
  if [ -z "$number" ] || ! DISPLAY=":$number" xdotool getdisplaygeometry >/dev/null 2>&1; then
    echo "Xvfb did not start: the tests that draw cannot run." >&2
    return 1
  fi
  export DISPLAY=":$number"
}
stop_xvfb() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
}
