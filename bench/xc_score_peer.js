// Scores IGC files with the npm package igc-xc-score and prints one JSON line per file:
//   node bench/xc_score_peer.js <FFVL|XContest> <repetitions> <file.igc>...
// {"file", "score", "shape", "ms"}: ms is the median time of a whole solve (parse excluded).
'use strict';
const fs = require('fs');
const path = require('path');
const root = path.join(__dirname, '..');
const IGCParser = require(path.join(root, 'node_modules', 'igc-parser'));
const { scoringRules, solver } = require(path.join(root, 'node_modules', 'igc-xc-score'));

const [rulesName, reps, ...files] = process.argv.slice(2);
const rules = scoringRules[rulesName];
if (!rules) {
    console.error(`unknown rules ${rulesName}`);
    process.exit(2);
}
for (const file of files) {
    const flight = IGCParser.parse(fs.readFileSync(file, 'utf8'), { lenient: true });
    const times = [];
    let result;
    for (let r = 0; r < Number(reps); r++) {
        const t0 = process.hrtime.bigint();
        const it = solver(flight, rules, {});
        let s = it.next();
        while (!s.done)
            s = it.next();
        times.push(Number(process.hrtime.bigint() - t0) / 1e6);
        result = s.value;
    }
    times.sort((a, b) => a - b);
    console.log(JSON.stringify({
        file: path.basename(file),
        score: result.score,
        shape: result.opt.scoring.name,
        optimal: result.optimal,
        ms: times[Math.floor(times.length / 2)],
        fixes: flight.fixes.length,
    }));
}
