#!/usr/bin/env bash
# Scores the real flights of tests/data/igc with our `points` and, in the same run, with the npm
# package igc-xc-score: first every fix of each file, then the thinned input the logbook hands
# to the scorer (written by make_scorer_input).
#   bench/run_scoring_bench.sh [build folder, default build] [repetitions, default 5]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
reps=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [[ ! -d "$root/node_modules/igc-xc-score" ]]; then
    (cd "$root" && npm ci --silent --no-audit --no-fund)
fi
flights=(line tri fai bigflat flat-ffvl-26.37 marcourt dup-fixes discontinuity)
raw=()
for f in "${flights[@]}"; do raw+=("$root/tests/data/igc/$f.igc"); done
mkdir -p "$work/thinned"
"$build/bin/make_scorer_input" "$work/thinned" "${raw[@]}"

cd "$work"
echo "Every fix of each file:"
node "$root/bench/scoring_bench.js" "$build/Vantil_Lib/points" "$reps" "${raw[@]}"
echo
echo "The thinned input the logbook hands to the scorer:"
node "$root/bench/scoring_bench.js" "$build/Vantil_Lib/points" "$reps" thinned/*.igc
