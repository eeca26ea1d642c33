#!/usr/bin/env node
// The npm package igc-parser as an independent reader of the same IGC files.
//
//   node bench/igc_parser_peer.js --bench <rounds> <file>...   time igc-parser on each file (JSON):
//                                  read and parsed, and parsed alone
//   node bench/igc_parser_peer.js --expected <file>...         flight figures from igc-parser's fixes
//   node bench/igc_parser_peer.js --report <vantil.json> <rounds> <file>...
//                                  times igc-parser and prints it beside Vantil's benchmark output
//   node bench/igc_parser_peer.js --report-measured <vantil.json> <peer.json> <file>...
//                                  the same with igc-parser's times of --bench read back
//
// The figures follow the logbook's reading rules on igc-parser's own fixes: a time of day
// earlier than both the previous and the first fix starts the next day, and a fix whose time
// does not advance then is dropped; a fix is clean when its GNSS altitude is above 0 and at most
// 9000 m and, with a pressure altitude of 1 m or more, within 500 m of it, and when no pilot
// event precedes it; a lone position jump (more than 99 km/h into a fix, less into the next)
// unmarks the fix before it when that one lies over three legs away from the next fix, else the
// fast fix itself; take-off is the first clean fix, landing the last clean fix before the
// final two.
'use strict';
const fs = require('fs');
const path = require('path');
const IGCParser = require('igc-parser');

function parse(text) {
    return IGCParser.parse(text, { lenient: true });
}

function metres(a, b) {
    const rad = Math.PI / 180;
    const s1 = Math.sin((b.latitude - a.latitude) * rad / 2);
    const s2 = Math.sin((b.longitude - a.longitude) * rad / 2);
    const h = s1 * s1 + Math.cos(a.latitude * rad) * Math.cos(b.latitude * rad) * s2 * s2;
    return 2 * Math.atan2(Math.sqrt(h), Math.sqrt(1 - h)) * 6371000;
}

function utcText(ms) {
    return new Date(ms).toISOString().slice(0, 19).replace('T', ' ');
}

function expected(file) {
    const text = fs.readFileSync(file, 'latin1');
    const flight = parse(text);
    const bLines = text.split(/\r?\n/).filter((l) => /^B/i.test(l));
    if (bLines.length !== flight.fixes.length)
        throw new Error(`${file}: igc-parser kept ${flight.fixes.length} of ${bLines.length} fixes`);
    // Pilot events, in record order before each fix.
    const eventBefore = [];
    let pending = false;
    for (const line of text.split(/\r?\n/)) {
        if (/^E/i.test(line) && /PEV/i.test(line)) pending = true;
        if (/^B/i.test(line)) { eventBefore.push(pending); pending = false; }
    }
    const kept = [];
    let carry = false;
    let day = 0;
    const base = Date.parse(flight.date + 'T00:00:00Z');
    flight.fixes.forEach((f, i) => {
        if (eventBefore[i]) carry = true;
        const last = kept[kept.length - 1];
        const [h, m, s] = f.time.split(':').map(Number);
        let t = base + ((day * 24 + h) * 3600 + m * 60 + s) * 1000;
        if (last && t < last.t && t < kept[0].t) {
            ++day;
            t += 86400000;
        }
        if (last && t <= last.t) return;
        const gps = f.valid ? (f.gpsAltitude || 0) : 0;
        const baro = f.pressureAltitude || 0;
        let clean = gps > 0 && gps <= 9000 && !(baro >= 1 && Math.abs(gps - baro) > 500);
        if (last && carry) { clean = false; carry = false; }
        kept.push({ t, gps, clean, at: f });
    });
    const leg = kept.map((k, i) => (i === 0 ? 0 : metres(k.at, kept[i - 1].at)));
    const speed = kept.map((k, i) => (i === 0 ? 0 : leg[i] / ((k.t - kept[i - 1].t) / 1000) * 3.6));
    for (let j = 1; j < kept.length - 1; ++j) {
        if (speed[j] > 99 && speed[j + 1] < 99) {
            const skip = metres(kept[j + 1].at, kept[j - 1].at);
            const l = leg[j + 1] === 0 ? 1 : Math.trunc(leg[j + 1]);
            if (l === 0 ? skip > 0 : skip / l > 3) kept[j - 1].clean = false;
            else kept[j].clean = false;
            speed[j] = 0;
        }
    }
    const candidates = kept.slice(0, Math.max(0, kept.length - 2)).filter((k) => k.clean);
    const result = { file: path.basename(file), date: flight.date, fixes: kept.length, cleanCandidates: candidates.length };
    if (candidates.length > 0) {
        const first = candidates[0];
        const last = candidates[candidates.length - 1];
        result.takeOffUtc = utcText(first.t);
        result.landingUtc = utcText(last.t);
        result.duration = Math.round((last.t - first.t) / 1000);
        result.maxGps = Math.max(...candidates.map((k) => k.gps));
    }
    return result;
}

// Median times of igc-parser on each file: the file read and parsed, as our import reads and
// decodes it, and the parse alone of text already read.
function bench(rounds, files) {
    const median = (times) => times.sort((a, b) => a - b)[Math.floor(times.length / 2)];
    const out = [];
    for (const file of files) {
        parse(fs.readFileSync(file, 'latin1')); // warm up
        const withRead = [];
        const parseOnly = [];
        for (let r = 0; r < rounds; ++r) {
            const t0 = process.hrtime.bigint();
            const text = fs.readFileSync(file, 'latin1');
            const t1 = process.hrtime.bigint();
            parse(text);
            const t2 = process.hrtime.bigint();
            withRead.push(Number(t2 - t0) / 1e6);
            parseOnly.push(Number(t2 - t1) / 1e6);
        }
        out.push({ file: path.basename(file), ms: median(withRead), parseMs: median(parseOnly) });
    }
    return out;
}

// One line per file: our time from the benchmark's JSON output (names "<prefix><file>"), the
// peer's two times, and the ratios peer / ours. Files of 1,000 fixes or more are the goal's.
function report(vantilJson, measured, files) {
    const ours = new Map();
    for (const b of JSON.parse(fs.readFileSync(vantilJson, 'utf8')).benchmarks) {
        const factor = { ns: 1e-6, us: 1e-3, ms: 1, s: 1e3 }[b.time_unit];
        ours.set(b.name.replace(/^[A-Za-z]+\//, ''), b.real_time * factor);
    }
    const rows = [['file', 'fixes', 'Vantil ms', 'peer read+parse ms', 'ratio', 'peer parse ms', 'ratio']];
    const ratios = [];
    for (const { file, ms, parseMs } of measured) {
        const mine = ours.get(file) ?? ours.get(file.replace(/\.igc$/, ''));
        const fixes = fs.readFileSync(files.find((f) => path.basename(f) === file), 'latin1').split('\n').filter((l) => /^B/.test(l)).length;
        const ratio = (x) => (mine === undefined ? '-' : (x / mine).toFixed(1) + ' x');
        if (mine !== undefined && fixes >= 1000) ratios.push([ms / mine, parseMs / mine]);
        rows.push([file, String(fixes), mine === undefined ? '-' : mine.toFixed(2), ms.toFixed(2), ratio(ms),
            parseMs.toFixed(2), ratio(parseMs)]);
    }
    const widths = rows[0].map((_, c) => Math.max(...rows.map((r) => r[c].length)));
    for (const r of rows) console.log(r.map((v, c) => (c === 0 ? v.padEnd(widths[c]) : v.padStart(widths[c]))).join('  '));
    if (ratios.length > 0) {
        const low = (i) => Math.min(...ratios.map((r) => r[i])).toFixed(1);
        console.log(`files of 1,000 fixes or more: ${ratios.length}; lowest ratio ${low(0)} x (peer reading the file), ${low(1)} x (peer parse alone)`);
    }
}

const [mode, ...rest] = process.argv.slice(2);
if (mode === '--expected') {
    process.stdout.write(JSON.stringify(rest.map(expected), null, 1) + '\n');
} else if (mode === '--report') {
    report(rest[0], bench(Number(rest[1]), rest.slice(2)), rest.slice(2));
} else if (mode === '--report-measured') {
    report(rest[0], JSON.parse(fs.readFileSync(rest[1], 'utf8')), rest.slice(2));
} else if (mode === '--bench') {
    process.stdout.write(JSON.stringify(bench(Number(rest[0]), rest.slice(1))) + '\n');
} else {
    process.stderr.write('usage: igc_parser_peer.js --expected <file>... | --bench <rounds> <file>... | --report <json> <rounds> <file>...'
        + ' | --report-measured <json> <peer json> <file>...\n');
    process.exit(2);
}
