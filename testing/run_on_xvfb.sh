#!/usr/bin/env bash
# Runs a window test on a real X server: its own Xvfb, on a display number the server picks
# itself (so that tests run side by side never share or race for one), with Qt's xcb platform.
# The fonts, paints and screen contents are then those a user's desktop has, which the offscreen
# platform only imitates.
#   run_on_xvfb.sh WIDTHxHEIGHT COMMAND [ARGUMENTS...]
# Ends the server it started, whatever the test does; the test's exit status is the script's.
set -uo pipefail

if [ $# -lt 2 ]; then
  echo "usage: run_on_xvfb.sh WIDTHxHEIGHT COMMAND [ARGUMENTS...]" >&2
  exit 2
fi
screen=$1
shift
if ! command -v Xvfb >/dev/null; then
  echo "run_on_xvfb: Xvfb is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

work=$(mktemp -d)
server=
finish() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# -displayfd: the server takes the first free display itself and writes its number when it is
# ready to take clients.
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.err" &
server=$!
display=
# Up to 20 s: a machine busy building may take seconds to start a process.
for _ in $(seq 400); do
  display=$(head -n 1 "$work/display" 2>/dev/null)
  [ -n "$display" ] && break
  if ! kill -0 "$server" 2>/dev/null; then break; fi
  sleep 0.05
done
if [ -z "$display" ]; then
  echo "run_on_xvfb: Xvfb did not start:" >&2
  cat "$work/xvfb.err" >&2
  exit 1
fi

DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@"
