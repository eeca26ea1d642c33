#!/usr/bin/env bash
# Decodes the real flights of tests/data/igc and a synthetic 10-hour 5 Hz flight on the path an
# import takes (file on disk, full decoding, time zone from timezone.db) with Vantil and, in the
# same run, with the npm package igc-parser, and prints both times and their ratios.
#   bench/run_igc_bench.sh [build folder, default build] [Google Benchmark filter, default IgcFile]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
kind=${2:-IgcFile}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if [[ ! -d "$root/node_modules/igc-parser" ]]; then
    (cd "$root" && npm ci --silent --no-audit --no-fund)
fi
"$build/bin/bench_igc_decode" --write-synthetic="$work/synthetic-10h-5Hz.igc"
"$build/bin/bench_igc_decode" --synthetic-dir="$work" --benchmark_filter="^$kind/[^/]*\$" --benchmark_min_time=0.5 \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_out="$work/vantil.json" --benchmark_out_format=json >/dev/null
# Keep the medians of the repetitions.
node -e '
const fs = require("fs");
const j = JSON.parse(fs.readFileSync(process.argv[1], "utf8"));
j.benchmarks = j.benchmarks.filter((b) => b.aggregate_name === "median").map((b) => ({ ...b, name: b.run_name }));
fs.writeFileSync(process.argv[1], JSON.stringify(j));' "$work/vantil.json"
node "$root/bench/igc_parser_peer.js" --report "$work/vantil.json" 20 "$root"/tests/data/igc/*.igc "$work/synthetic-10h-5Hz.igc"
