#!/usr/bin/env bash
# make demo: KOVIR_DIAGNOSTICS on the demo program folder, talking through the K-line adapter to
# ecusim, which plays an idling LADA January 5.1 engine (ECU type 100) warming up.
#   demo/run-demo.sh [BUILD_DIR]
# The demo folder (BUILD_DIR/demo/home) is made by the build. Closing the program ends ecusim;
# so does killing the program or this script (ecusim ends with the process that started it).
# One demo runs in the folder at a time: a second launcher says so and ends.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
home="$build/demo/home"
ecusim="$build/testing/ecusim/ecusim"
program="$build/diagnostics/ui/KOVIR_DIAGNOSTICS"
script="$root/demo/ecu100.script"

for file in "$ecusim" "$program" "$home/DATA_ECU/100.rec"; do
  if [ ! -e "$file" ]; then
    echo "run-demo: $file is missing; build first (make demo)" >&2
    exit 1
  fi
done

# Two demos in one folder would share its settings, and with them one simulator. The folder is
# held (flock) while this launcher or the program it started runs.
exec 9<"$home"
if ! flock -n 9; then
  echo "run-demo: Демонстрация уже запущена ($home)" >&2
  exit 1
fi

work=$(mktemp -d)
ecusim_pid=
program_pid=
finish() {
  trap - EXIT INT TERM HUP
  [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
  [ -n "$ecusim_pid" ] && kill "$ecusim_pid" 2>/dev/null || true
  [ -n "$program_pid" ] && wait "$program_pid" 2>/dev/null || true
  [ -n "$ecusim_pid" ] && wait "$ecusim_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# The demo lasts as long as the program is open (a day at most). ecusim names its terminal on
# its first line once it is ready. The file is there before ecusim starts and only a whole line
# counts, so no read races ecusim's start or its write.
: >"$work/terminal"
"$ecusim" --end-with-parent --lifetime 86400 "$script" >"$work/terminal" 2>"$work/ecusim.err" &
ecusim_pid=$!
port=
# Its first line, if whole and not empty.
named() { IFS= read -r port <"$work/terminal" && [ -n "$port" ] || { port=; return 1; }; }
# Up to 15 s: a machine busy building may take seconds to start a process.
deadline=$((SECONDS + 15))
until named; do
  if ! kill -0 "$ecusim_pid" 2>/dev/null; then
    # It may have named its terminal just before it ended.
    named && break
    echo "run-demo: Симулятор ecusim не запустился: он завершился, не назвав свой терминал" >&2
    cat "$work/ecusim.err" >&2
    exit 1
  fi
  if [ "$SECONDS" -ge "$deadline" ]; then
    echo "run-demo: Симулятор ecusim не запустился: за 15 с он не назвал свой терминал" >&2
    cat "$work/ecusim.err" >&2
    exit 1
  fi
  sleep 0.05
done

# ECU type 100 on the K-line adapter at ecusim's terminal. The per-user settings of the demo stay
# in its folder, so that the user's own settings are not touched.
mkdir -p "$home/ini" "$home/config"
printf '[SETUP]\r\nTYPE_BLOK=100\r\nTYPE_USER_BLOK=0\r\nTYPE_ADAPTER=0\r\nCOM_NAME=%s\r\n' "$port" \
  >"$home/ini/setup.ini"
echo "run-demo: ecusim on $port; program folder $home"

KOVIR_HOME="$home" XDG_CONFIG_HOME="$home/config" "$program" &
program_pid=$!
status=0
wait "$program_pid" || status=$?
program_pid=
exit "$status"
