#!/usr/bin/env bash
# Runs every fuzz target for a set time and prints each one's count and rate.
#   fuzz/run.sh BUILD_DIR [SECONDS_EACH] [TARGET...]
# The checked-in seeds (fuzz/corpus/<target>) are only read; what a run
# learns goes to BUILD_DIR/corpus/<target>, and a crash, hang or leak leaves
# its input in BUILD_DIR/findings/<target>/ and fails the run.
# CI runs a few minutes in all; by hand, give hours: fuzz/run.sh build/fuzz 3600
set -uo pipefail
build=${1:?build folder}
seconds=${2:-30}
shift 2 || shift $#
here=$(cd "$(dirname "$0")" && pwd)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(level model sound remote_values sdk_config prefs)
failed=0
for name in "${targets[@]}"; do
  work="$build/corpus/$name"
  findings="$build/findings/$name"
  mkdir -p "$work" "$findings"
  log="$build/fuzz_$name.log"
  "$build/fuzz/fuzz_$name" "$work" "$here/corpus/$name" -dict="$here/json.dict" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$findings/" -print_final_stats=1 >"$log" 2>&1
  status=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
  time=$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | grep -o 'in [0-9]*' | grep -o '[0-9]*')
  rate=$(( ${runs:-0} / (${time:-$seconds} > 0 ? ${time:-$seconds} : 1) ))
  if [ $status -eq 0 ]; then
    printf 'fuzz %-14s %10s inputs in %5ss (%s/s): no crash, hang or leak\n' "$name" "${runs:-?}" "${time:-$seconds}" "$rate"
  else
    printf 'fuzz %-14s FAILED after %s inputs: see %s and %s\n' "$name" "${runs:-?}" "$log" "$findings"
    grep -m3 'ERROR\|SUMMARY\|Assertion\|terminate' "$log" | sed 's/^/    /'
    failed=1
  fi
done
exit $failed
