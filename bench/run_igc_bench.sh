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
files=("$root"/tests/data/igc/*.igc "$work/synthetic-10h-5Hz.igc")
# File by file, ours then igc-parser's, so that both meet about the same load of a shared machine.
for i in "${!files[@]}"; do
    name=$(basename "${files[$i]}")
    stem=${name%.igc}
    printf -v n '%02d' "$i"
    "$build/bin/bench_igc_decode" --synthetic-dir="$work" --benchmark_filter="^$kind/(${name//./\\.}|$stem)\$" \
        --benchmark_min_time=0.5 --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
        --benchmark_out="$work/vantil-$n.json" --benchmark_out_format=json >/dev/null 2>&1
    node "$root/bench/igc_parser_peer.js" --bench 20 "${files[$i]}" >"$work/peer-$n.json"
done
# Keep the medians of the repetitions.
node -e '
const fs = require("fs");
const [out, peerOut, ...parts] = process.argv.slice(1);
const ours = [];
const peer = [];
for (const p of parts) {
    if (p.includes("/vantil-")) {
        const j = JSON.parse(fs.readFileSync(p, "utf8"));
        ours.push(...j.benchmarks.filter((b) => b.aggregate_name === "median").map((b) => ({ ...b, name: b.run_name })));
    } else {
        peer.push(...JSON.parse(fs.readFileSync(p, "utf8")));
    }
}
fs.writeFileSync(out, JSON.stringify({ benchmarks: ours }));
fs.writeFileSync(peerOut, JSON.stringify(peer));' "$work/vantil.json" "$work/peer.json" "$work"/vantil-*.json "$work"/peer-*.json
node "$root/bench/igc_parser_peer.js" --report-measured "$work/vantil.json" "$work/peer.json" "${files[@]}"
