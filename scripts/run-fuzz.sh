#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for a while on all cores and reports, per target,
# the executions and the coverage it reached. New inputs go to <build>/fuzz-corpus/<target>, so
# the committed corpora stay as they are; findings go to <build>/fuzz-findings/. Exits non-zero
# when a target found something.
#   scripts/run-fuzz.sh BUILD_DIR SECONDS JOBS [TARGET...]
set -uo pipefail

build=${1:?build folder}
seconds=${2:-60}
jobs=${3:-$(nproc)}
shift 3 2>/dev/null || shift $#
list="$build/fuzz_targets.txt"
[ -f "$list" ] || { echo "no $list: configure with -DKOVIR_FUZZ=ON" >&2; exit 2; }

# The targets that read files write them into a temporary folder for every input: in memory
# they cost no disk writes and no waits for the disk.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

mkdir -p "$build/fuzz-corpus" "$build/fuzz-findings" "$build/fuzz-logs"
failed=0
summary=()
while IFS=$'\t' read -r name corpus dict; do
  [ -n "$name" ] || continue
  if [ $# -gt 0 ] && [[ ! " $* " == *" $name "* ]]; then continue; fi
  work="$build/fuzz-corpus/$name"
  mkdir -p "$work"
  log="$build/fuzz-logs/$name.log"
  options=(-fork="$jobs" -max_total_time="$seconds" -ignore_crashes=0 -ignore_ooms=0 -ignore_timeouts=0
           -rss_limit_mb=4096 -timeout=25 -print_final_stats=1
           -artifact_prefix="$build/fuzz-findings/$name-")
  [ -n "$dict" ] && options+=(-dict="$dict")
  echo "== $name: $seconds s on $jobs cores"
  "$build/fuzz/$name" "${options[@]}" "$work" "$corpus" >"$log" 2>&1
  status=$?
  # The last status line of the fork mode: "#<executions>: cov: <edges> ft: ... corp: ...".
  last=$(grep -E '^#[0-9]+: cov:' "$log" | tail -1)
  executions=$(sed -E 's/^#([0-9]+):.*/\1/' <<<"$last")
  coverage=$(sed -E 's/.* cov: ([0-9]+).*/\1/' <<<"$last")
  if [ $status -ne 0 ] || grep -qE 'ERROR: (libFuzzer|AddressSanitizer|UndefinedBehaviorSanitizer)|fuzz oracle failed|runtime error' "$log"; then
    failed=1
    summary+=("$name: FINDING after ${executions:-?} executions (see $log and $build/fuzz-findings/)")
  else
    summary+=("$name: ${executions:-0} executions, coverage ${coverage:-?} edges, no finding")
  fi
done <"$list"

echo
printf '%s\n' "${summary[@]}"
exit $failed
