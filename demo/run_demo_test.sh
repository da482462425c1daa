#!/usr/bin/env bash
# The launcher of `make demo` leaves no ecusim behind: not when the program ends (closed or
# killed), and not when the launcher itself is killed outright.
#   run_demo_test.sh BUILD_DIR
# Runs the launcher on a copy of the demo folder, offscreen, so the build's own folder is left
# alone. Every wait is for a state, with a deadline.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
work=$(mktemp -d)
launcher_pid=
cleanup() {
  [ -n "$launcher_pid" ] && kill -9 "$launcher_pid" 2>/dev/null
  for pid in ${leftover:-}; do kill -9 "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/build/testing/ecusim" "$work/build/diagnostics/window/ui" "$work/build/demo"
ln -s "$build/testing/ecusim/ecusim" "$work/build/testing/ecusim/ecusim"
ln -s "$build/diagnostics/window/ui/KOVIR_DIAGNOSTICS" \
  "$work/build/diagnostics/window/ui/KOVIR_DIAGNOSTICS"
cp -r "$build/demo/home" "$work/build/demo/home"
export QT_QPA_PLATFORM=offscreen

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# Waits up to 15 s for a command to succeed.
wait_for() {
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}
alive() { kill -0 "$1" 2>/dev/null; }
gone() { ! alive "$1" || [ "$(ps -o stat= -p "$1" | cut -c1)" = Z ]; }
child() { pgrep -P "$launcher_pid" -x "$1"; }

# Starts the launcher; sets launcher_pid, ecusim_pid and program_pid.
start() {
  "$here/run-demo.sh" "$work/build" >"$work/launcher.out" 2>&1 &
  launcher_pid=$!
  wait_for child ecusim >/dev/null && wait_for child KOVIR_DIAGNOSTI >/dev/null || return 1
  ecusim_pid=$(child ecusim)
  program_pid=$(child KOVIR_DIAGNOSTI)
  leftover="$ecusim_pid $program_pid"
}

for end in "program ends" "program killed" "launcher killed"; do
  if ! start; then
    fail "$end: the launcher did not start ecusim and the program"
    cat "$work/launcher.out" >&2
    continue
  fi
  grep -q "^COM_NAME=/dev/pts/" "$work/build/demo/home/ini/setup.ini" ||
    fail "$end: setup.ini does not name ecusim's terminal"
  case "$end" in
    "program ends") kill -TERM "$program_pid" ;;
    "program killed") kill -KILL "$program_pid" ;;
    "launcher killed") kill -KILL "$launcher_pid" ;;
  esac
  wait_for gone "$ecusim_pid" || fail "$end: ecusim $ecusim_pid is still running"
  if [ "$end" != "launcher killed" ]; then
    wait_for gone "$launcher_pid" || fail "$end: the launcher is still running"
  fi
  wait "$launcher_pid" 2>/dev/null
  kill -TERM "$program_pid" 2>/dev/null
  launcher_pid=
done

[ "$failures" -eq 0 ] && echo "no ecusim left behind"
exit $((failures > 0))
