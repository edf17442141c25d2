# Sourced by the test scripts. start_xvfb starts one Xvfb on a free display
# and exports DISPLAY; start_xvfb_pool N starts N of them and exports
# VELMORA_TEST_DISPLAYS, their displays separated by blanks (read by
# tests/support/test_display.cpp), with DISPLAY naming the first.
# stop_xvfb ends every one started.
# -noreset: an X server resets when its last client leaves, and a test
# connecting during the reset would fail to open the display.
XVFB_PIDS=()
XVFB_DISPLAYS=()

# Starts count servers at once, then waits for each to name its display.
# Each reports on a pipe opened here for reading and writing, so that no
# server waits for its reader and a server that dies cannot hang the read.
launch_xvfbs() {  # launch_xvfbs COUNT
  local dir i number fds=()
  dir="$(mktemp -d)"
  for ((i = 0; i < $1; i++)); do
    mkfifo "$dir/$i"
    exec {fd}<>"$dir/$i"
    fds+=("$fd")
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>&"$fd" >/dev/null 2>&1 &
    XVFB_PIDS+=($!)
  done
  rm -rf "$dir"
  local status=0
  for fd in "${fds[@]}"; do
    number=""
    read -r -t 30 number <&"$fd" || true
    exec {fd}<&-
    if [ -z "$number" ] || ! DISPLAY=":$number" xdotool getdisplaygeometry >/dev/null 2>&1; then
      status=1
      continue
    fi
    XVFB_DISPLAYS+=(":$number")
  done
  if [ "$status" -ne 0 ]; then
    echo "Xvfb did not start: the tests that draw cannot run." >&2
    return 1
  fi
  export DISPLAY="${XVFB_DISPLAYS[0]}"
}

start_xvfb() {
  launch_xvfbs 1
}

start_xvfb_pool() {  # start_xvfb_pool COUNT
  launch_xvfbs "$1" || return 1
  export VELMORA_TEST_DISPLAYS="${XVFB_DISPLAYS[*]}"
}

stop_xvfb() {
  local pid
  for pid in "${XVFB_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
}
