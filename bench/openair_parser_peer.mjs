#!/usr/bin/env node
// The npm package @openaip/openair-parser as a second reader of an OpenAir file.
//
//   node bench/openair_parser_peer.mjs <rounds> <file>
//
// It is a strict parser: at the first record it refuses, it refuses the whole file. So the file
// is cut into its zones (from one "AC" line to the next), each zone is parsed on its own (OpenAir
// version 1, every class of the file allowed, geometry validated, not repaired), and the script
// prints, as one JSON object: the zones, how many it accepted, the median time of parsing all the
// accepted zones into GeoJSON, and what it refused, grouped by its reason.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { Parser } from '@openaip/openair-parser';

const rounds = Number(process.argv[2] || 5);
const file = process.argv[3];
const text = fs.readFileSync(file, 'utf8');
const lines = text.split(/\r\n|\n|\r/);

const blocks = [];
let current = null;
for (const line of lines) {
    if (/^AC/i.test(line)) {
        if (current) blocks.push(current);
        current = [line];
    } else if (current && !/^\s*\*/.test(line)) {
        current.push(line);
    }
}
if (current) blocks.push(current);

const classes = [...new Set(blocks.map((b) => b[0].slice(2).trim().split(/\s+/)[0].toUpperCase()))];
const config = { version: '1.0', allowedClasses: classes, validateGeometry: true, fixGeometry: false };

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'openair-peer-'));
const files = blocks.map((b, i) => {
    const f = path.join(dir, `zone${i}.txt`);
    fs.writeFileSync(f, b.join('\n') + '\n');
    return f;
});

const refused = {};
const accepted = [];
for (const f of files) {
    const parser = new Parser(config);
    const result = parser.parse(f);
    if (result.success) {
        accepted.push(f);
    } else {
        const reason = String(result.error.errorMessage)
            .replace(/Error found at line \d+: /g, '')
            .replace(/'[^']*'/g, "'…'")
            .replace(/\d+(\.\d+)?/g, 'n');
        refused[reason] = (refused[reason] || 0) + 1;
    }
}

const times = [];
let features = 0;
for (let r = 0; r < rounds; r++) {
    const t0 = process.hrtime.bigint();
    features = 0;
    for (const f of accepted) {
        const parser = new Parser(config);
        parser.parse(f);
        features += parser.toGeojson().features.length;
    }
    times.push(Number(process.hrtime.bigint() - t0) / 1e6);
}
times.sort((a, b) => a - b);
fs.rmSync(dir, { recursive: true, force: true });

console.log(JSON.stringify({
    file: path.basename(file),
    zones: blocks.length,
    accepted: accepted.length,
    features,
    medianMs: times[Math.floor(times.length / 2)],
    refused,
}, null, 1));
