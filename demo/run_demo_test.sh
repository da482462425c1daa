#!/usr/bin/env bash
# The launcher of `make demo` leaves no ecusim behind: not when the program ends (closed or
# killed), and not when the launcher itself is killed outright. A second launcher while one runs
# says so and ends, leaving the running demo's settings and simulator alone. A simulator slow to
# start, naming its terminal in two writes, is waited for and its whole terminal taken; one that
# ends without naming its terminal is told in Russian, and the program is not started.
#   run_demo_test.sh BUILD_DIR [ending|starting]
# The cases of how the demo ends, or those of how ecusim starts; all of them without the second
# argument.
# Runs the launcher on a copy of the demo folder, offscreen, so the build's own folder is left
# alone. Every wait is for a state, with a deadline.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
cases=${2:-}
work=$(mktemp -d)
launcher_pid=
cleanup() {
  [ -n "$launcher_pid" ] && kill -9 "$launcher_pid" 2>/dev/null
  for pid in ${leftover:-}; do kill -9 "$pid" 2>/dev/null; done
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/build/testing/ecusim" "$work/build/diagnostics/ui" "$work/build/demo"
ecusim="$work/build/testing/ecusim/ecusim"
ln -s "$build/testing/ecusim/ecusim" "$ecusim"
ln -s "$build/diagnostics/ui/KOVIR_DIAGNOSTICS" \
  "$work/build/diagnostics/ui/KOVIR_DIAGNOSTICS"
cp -r "$build/demo/home" "$work/build/demo/home"
export QT_QPA_PLATFORM=offscreen

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
verdict() {
  [ "$failures" -eq 0 ] && echo "no ecusim left behind"
  exit $((failures > 0))
}

# Waits for a command to succeed, up to 60 s: a machine busy with other builds may take seconds
# to start a process.
wait_for() {
  local deadline=$((SECONDS + 60))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}
# Process states from /proc: fields 3 and 4 of /proc/PID/stat are the state and the parent (the
# name before them, in parentheses, has no blanks here).
state() { local s; { read -r _ _ s _ <"/proc/$1/stat"; } 2>/dev/null && echo "$s"; }
gone() { local s; s=$(state "$1"); [ -z "$s" ] || [ "$s" = Z ]; }
# The child process named $1 (at most 15 characters of it, as the kernel keeps) of the launcher,
# or of the process $2.
child() {
  local stat pid name parent
  for stat in /proc/[0-9]*/stat; do
    { read -r pid name _ parent _ <"$stat"; } 2>/dev/null || continue
    if [ "$parent" = "${2:-$launcher_pid}" ] && [ "$name" = "($1)" ]; then
      echo "$pid"
      return 0
    fi
  done
  return 1
}

# Starts the launcher; sets launcher_pid, ecusim_pid and program_pid.
start() {
  "$here/run-demo.sh" "$work/build" >"$work/launcher.out" 2>&1 &
  launcher_pid=$!
  wait_for child ecusim >/dev/null && wait_for child KOVIR_DIAGNOSTI >/dev/null || return 1
  ecusim_pid=$(child ecusim)
  program_pid=$(child KOVIR_DIAGNOSTI)
  leftover="$ecusim_pid $program_pid"
}

ends=("program ends" "program killed" "launcher killed")
[ "$cases" = starting ] && ends=()
for end in "${ends[@]}"; do
  if ! start; then
    fail "$end: the launcher did not start ecusim and the program"
    cat "$work/launcher.out" >&2
    continue
  fi
  grep -q "^COM_NAME=/dev/pts/" "$work/build/demo/home/ini/setup.ini" ||
    fail "$end: setup.ini does not name ecusim's terminal"
  if [ "$end" = "program ends" ]; then
    settings=$(cat "$work/build/demo/home/ini/setup.ini")
    # Bounded: a launcher that did not refuse would run its own demo until stopped.
    second=$(timeout 60 "$here/run-demo.sh" "$work/build" 2>&1)
    second_status=$?
    [ "$second_status" -eq 1 ] || fail "second launcher: ended with $second_status, not refused"
    grep -q "Демонстрация уже запущена" <<<"$second" ||
      fail "second launcher: does not say the demo is running: $second"
    [ "$(cat "$work/build/demo/home/ini/setup.ini")" = "$settings" ] ||
      fail "second launcher: rewrote the running demo's setup.ini"
    gone "$ecusim_pid" && fail "second launcher: the first demo's ecusim has gone"
  fi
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
[ "$cases" = ending ] && verdict

# Stand-ins for ecusim, in place of the link to it: a script read from standard input.
stand_in() {
  rm -f "$ecusim"
  { echo '#!/bin/bash'; cat; } >"$ecusim"
  chmod +x "$ecusim"
}

# A simulator slow to start: the stand-in waits, then runs ecusim as its child and names ecusim's
# terminal in two writes a second apart. The launcher takes the whole name once it is whole.
stand_in <<EOF
sleep 2
"$build/testing/ecusim/ecusim" "\$@" >"$work/named" &
until IFS= read -r name <"$work/named"; do sleep 0.05; done 2>/dev/null
printf '%s' "\${name:0:6}"
sleep 1
printf '%s\n' "\${name:6}"
wait
EOF
if ! start; then
  fail "slow simulator: the launcher did not start it and the program"
  cat "$work/launcher.out" >&2
else
  simulator_pid=$(child ecusim "$ecusim_pid") || fail "slow simulator: ecusim is not running"
  leftover="$leftover $simulator_pid"
  setup=$(cat "$work/build/demo/home/ini/setup.ini")
  grep -qxF "COM_NAME=$(cat "$work/named")"$'\r' <<<"$setup" ||
    fail "slow simulator: setup.ini does not name its whole terminal: $setup"
  kill -TERM "$program_pid"
  for pid in $ecusim_pid $simulator_pid $launcher_pid; do
    wait_for gone "$pid" || fail "slow simulator: $pid is still running"
  done
  wait "$launcher_pid" 2>/dev/null
fi
launcher_pid=

# A simulator that ends without naming a terminal: the launcher says so in Russian, with what the
# simulator said, and ends without starting the program.
stand_in <<'EOF'
echo "ecusim: no pseudo-terminal" >&2
exit 1
EOF
rm -f "$work/build/demo/home/ini/setup.ini"
said=$(timeout 60 "$here/run-demo.sh" "$work/build" 2>&1)
status=$?
[ "$status" -eq 1 ] || fail "simulator that does not start: the launcher ended with $status"
grep -qxF "run-demo: Симулятор ecusim не запустился: он завершился, не назвав свой терминал" \
  <<<"$said" || fail "simulator that does not start: not told: $said"
grep -qxF "ecusim: no pseudo-terminal" <<<"$said" ||
  fail "simulator that does not start: its own words not shown: $said"
[ -e "$work/build/demo/home/ini/setup.ini" ] &&
  fail "simulator that does not start: setup.ini written"

verdict
