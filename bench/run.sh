#!/usr/bin/env bash
# Runs every benchmark program of a build folder, then the goals table:
# each performance figure beside its limit, PASS or FAIL (bench/README.md).
#   bench/run.sh [build folder] [bench_goals options, e.g. --levels 200 --skip-windowed]
set -euo pipefail
build=${1:-build/release}
shift || true
for b in "$build"/bench/bench_*; do
  [ -x "$b" ] || continue
  [ "$(basename "$b")" = bench_goals ] && continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2
done
echo "== goals"
"$build"/bench/bench_goals "$@"
