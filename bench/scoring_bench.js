// Times our scorer `points` and the npm package igc-xc-score on the same IGC files, under the
// French federation's rules and XContest's, and prints one line per file and rule set:
//   node bench/scoring_bench.js <points program> <repetitions> <file.igc>...
// Our time is a whole run of the program (start, reading, scoring, writing its answer);
// igc-xc-score's is its solver alone, on a track parsed beforehand. Both are medians.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { spawnSync } = require('child_process');
const root = path.join(__dirname, '..');
const IGCParser = require(path.join(root, 'node_modules', 'igc-parser'));
const { scoringRules, solver } = require(path.join(root, 'node_modules', 'igc-xc-score'));

const [points, repsText, ...files] = process.argv.slice(2);
const reps = Number(repsText);
const out = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'scoring-')), 'answer.json');
const median = (v) => v.sort((a, b) => a - b)[Math.floor(v.length / 2)];

function ours(file, league) {
    const times = [];
    for (let r = 0; r < reps; r++) {
        const t0 = process.hrtime.bigint();
        const run = spawnSync(points, [file, out, league]);
        times.push(Number(process.hrtime.bigint() - t0) / 1e6);
        if (run.status !== 0)
            throw new Error(`points failed on ${file}`);
    }
    const s = JSON.parse(fs.readFileSync(out, 'utf8')).drawScore;
    return { score: s.scorePoints, shape: s.scoreShape, ms: median(times) };
}

function peer(file, rules) {
    const flight = IGCParser.parse(fs.readFileSync(file, 'utf8'), { lenient: true });
    const times = [];
    let result;
    for (let r = 0; r < reps; r++) {
        const t0 = process.hrtime.bigint();
        const it = solver(flight, rules, {});
        let s = it.next();
        while (!s.done)
            s = it.next();
        times.push(Number(process.hrtime.bigint() - t0) / 1e6);
        result = s.value;
    }
    return { score: result.score, shape: result.opt.scoring.name, ms: median(times), fixes: flight.fixes.length };
}

const pad = (s, n) => String(s).padEnd(n);
console.log(pad('file', 22) + pad('rules', 9) + pad('fixes', 7) + pad('points', 38) + pad('igc-xc-score', 42) + 'igc-xc-score time / ours');
for (const file of files) {
    for (const [league, rules] of [['FR', 'FFVL'], ['XC', 'XContest']]) {
        const a = ours(file, league);
        const b = peer(file, scoringRules[rules]);
        console.log(pad(path.basename(file), 22) + pad(rules, 9) + pad(b.fixes, 7) +
            pad(`${a.score.toFixed(2)} ${a.shape}, ${a.ms.toFixed(1)} ms`, 38) +
            pad(`${b.score.toFixed(2)} ${b.shape}, ${b.ms.toFixed(1)} ms`, 42) + (b.ms / a.ms).toFixed(1));
    }
}
