#!/usr/bin/env bash
# phase.sh LOG NAME COMMAND...: runs COMMAND and adds to LOG how long it took, wall clock and CPU
# (user + system, of everything it started), so that `make test` can say where its time went.
# Exits with the command's status.
set -uo pipefail
log=$1
name=$2
shift 2
start=$(date +%s.%N)
"$@"
status=$?
end=$(date +%s.%N)
# The second line of `times` is the user and system time of the finished children; `times` runs
# in this shell (a pipe or $(...) would ask a fresh subshell, whose children have used nothing).
times_file=$(mktemp)
times > "$times_file"
read -r child_user child_system < <(sed -n 2p "$times_file")
rm -f "$times_file"
seconds() { awk -v t="$1" 'BEGIN { m = t; sub(/m.*/, "", m); s = t; sub(/^[0-9]+m/, "", s); sub(/s$/, "", s); print m * 60 + s }'; }
cpu=$(awk -v u="$(seconds "$child_user")" -v s="$(seconds "$child_system")" 'BEGIN { printf "%.0f", u + s }')
wall=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.0f", b - a }')
line=$(printf '%-22s %6s s wall %7s s CPU%s' "$name" "$wall" "$cpu" "$([ $status -eq 0 ] || echo "  (failed, exit $status)")")
mkdir -p "$(dirname "$log")"
echo "$line" >> "$log"
echo "time: $line"
exit $status
