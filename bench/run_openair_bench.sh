#!/usr/bin/env bash
# Decodes the German airspace file with Vantil (zones with outlines, then the whole decoding job
# with its zone database) and, in the same run, with the npm package @openaip/openair-parser.
#   bench/run_openair_bench.sh [build folder, default build]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
file=$root/tests/data/openair/2026_03_Airspace_Germany_OA1.txt

# The peer lives in a folder of its own in the build folder, so that the project's
# node_modules stay as package-lock.json makes them.
peer=$build/openair-peer
if [[ ! -d "$peer/node_modules/@openaip/openair-parser" ]]; then
    mkdir -p "$peer"
    (cd "$peer" && npm install --silent --no-audit --no-fund --no-save @openaip/openair-parser@2.13.1)
fi
cp "$root/bench/openair_parser_peer.mjs" "$peer/"

TMPDIR=${TMPDIR:-/dev/shm} "$build/bin/bench_airspace" --benchmark_repetitions=5 \
    --benchmark_report_aggregates_only=true --benchmark_filter=. 2>/dev/null | grep -E "median|Benchmark|---"
echo "@openaip/openair-parser 2.13.1 on the same file (each zone parsed on its own):"
(cd "$peer" && node openair_parser_peer.mjs 5 "$file")
