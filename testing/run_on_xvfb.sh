#!/usr/bin/env bash
# Runs a window test on a real X server: its own Xvfb, on a display number the server picks
# itself (so that tests run side by side never share or race for one), with Qt's xcb platform.
# The fonts, paints and screen contents are then those a user's desktop has, which the offscreen
# platform only imitates.
#   run_on_xvfb.sh [--window-manager] WIDTHxHEIGHT COMMAND [ARGUMENTS...]
# With --window-manager, openbox manages the display before the test starts, as a desktop's window
# manager would: it frames, stacks and focuses the windows, which a bare server leaves as mapped.
# Ends the server (and the window manager) it started, whatever the test does; the test's exit
# status is the script's.
set -uo pipefail

windowManager=false
if [ "${1:-}" = --window-manager ]; then
  windowManager=true
  shift
fi
if [ $# -lt 2 ]; then
  echo "usage: run_on_xvfb.sh [--window-manager] WIDTHxHEIGHT COMMAND [ARGUMENTS...]" >&2
  exit 2
fi
screen=$1
shift
if ! command -v Xvfb >/dev/null; then
  echo "run_on_xvfb: Xvfb is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
if $windowManager && ! { command -v openbox && command -v xprop; } >/dev/null; then
  echo "run_on_xvfb: openbox or xprop is not installed (scripts/install-deps.sh installs them)" >&2
  exit 1
fi

work=$(mktemp -d)
server=
manager=
finish() {
  if [ -n "$manager" ]; then
    kill "$manager" 2>/dev/null
    wait "$manager" 2>/dev/null
  fi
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

if $windowManager; then
  # openbox with its installed configuration only (not a user's own), and its session
  # management off. It is managing once the root window names it (_NET_SUPPORTING_WM_CHECK).
  mkdir -p "$work/config"
  DISPLAY=":$display" XDG_CONFIG_HOME="$work/config" openbox --sm-disable 2>"$work/openbox.err" &
  manager=$!
  managing=false
  for _ in $(seq 400); do
    if DISPLAY=":$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
      managing=true
      break
    fi
    if ! kill -0 "$manager" 2>/dev/null; then break; fi
    sleep 0.05
  done
  if ! $managing; then
    echo "run_on_xvfb: openbox did not start:" >&2
    cat "$work/openbox.err" >&2
    exit 1
  fi
fi

DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@"
