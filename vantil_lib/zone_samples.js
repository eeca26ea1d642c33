#!/usr/bin/env node
// Samples the world's time-zone boundaries (geo-tz, from timezone-boundary-builder; the data
// set with every zone, so that a place is named by its own country's zone) into points
// labelled with their IANA zone, dense along the borders between zones, so that the nearest
// point to any place on land lies in that place's zone. make_timezone_db turns them into
// timezone.db.
//
//   node zone_samples.js <zone.tab> <samples.tsv>
//
// Sea zones (Etc/GMT±n) are left out: a coastal place takes its country's zone, not the sea's.
'use strict';
const fs = require('fs');
const { find, setCache } = require('geo-tz/all');

const ProbeLevel = 2;  // every quarter degree is looked up
const FineLevel = 3;   // cells crossed by a border are split down to 1/8 degree
const Crossing = 1 / 64; // a crossing is placed to 1/64 of its edge

if (process.argv.length !== 4) {
  console.error('usage: node zone_samples.js <zone.tab> <samples.tsv>');
  process.exit(2);
}
setCache({ preload: true });

// Each place is looked up once: the probes share corners, and the checks revisit them.
const zones = new Map();
function zoneAt(lat, lon) {
  const key = lat + ',' + lon;
  let z = zones.get(key);
  if (z === undefined) {
    // Where sources disagree (disputed areas), the first name in order, so that runs agree.
    const found = find(lat, lon).filter(n => !n.startsWith('Etc/')).sort();
    z = found.length ? found[0] : '';
    zones.set(key, z);
  }
  return z;
}

const samples = new Map();
function add(lat, lon, z) {
  if (z)
    samples.set(lat.toFixed(5) + '\t' + lon.toFixed(5), [lat, lon, z]);
}

// A point on each side of the border that crosses the edge a-b.
function addCrossing(a, b, za) {
  const at = t => [a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t];
  let lo = 0;
  let hi = 1;
  while (hi - lo > Crossing) {
    const m = (lo + hi) / 2;
    const p = at(m);
    if (zoneAt(p[0], p[1]) === za) lo = m; else hi = m;
  }
  // A quarter of the edge into each side: far enough that the line between the two follows
  // the border, near enough to stay on it.
  for (const t of [Math.max(0, lo - 0.25), Math.min(1, hi + 0.25)]) {
    const p = at(t);
    add(p[0], p[1], zoneAt(p[0], p[1]));
  }
}

const checks = [];
// Quarter-degree cells crossed by a border.
const mixed = new Set();
const cellKey = (lat, lon) => (Math.floor(lat * 4) + 512) * 4096 + Math.floor(lon * 4) + 2048;
function detect(lat, lon, level) {
  const s = 1 / 2 ** level;
  const corners = [[lat, lon], [lat + s, lon], [lat + s, lon + s], [lat, lon + s]];
  const centre = [lat + s / 2, lon + s / 2];
  const zs = corners.map(p => zoneAt(p[0], p[1]));
  const zc = zoneAt(centre[0], centre[1]);
  const land = new Set([...zs, zc].filter(z => z));
  if (level < ProbeLevel || (land.size > 1 && level < FineLevel)) {
    const h = s / 2;
    for (const [dl, dn] of [[0, 0], [h, 0], [0, h], [h, h]])
      detect(lat + dl, lon + dn, level + 1);
    return;
  }
  if (level === ProbeLevel)
    checks.push([lat, lon], centre);
  if (land.size > 1) {
    mixed.add(cellKey(lat, lon));
    for (let i = 0; i < 4; i++) {
      const j = (i + 1) % 4;
      if (zs[i] && zs[j] && zs[i] !== zs[j])
        addCrossing(corners[i], corners[j], zs[i]);
    }
  }
}

for (let lat = -90; lat < 90; lat++) {
  for (let lon = -180; lon < 180; lon++) {
    detect(lat, lon, 0);
    add(lat, lon, zoneAt(lat, lon));
  }
}

// The main place of every zone, so that small islands have their own entry.
const cities = [];
for (const line of fs.readFileSync(process.argv[2], 'utf8').split('\n')) {
  const f = line.split('\t');
  if (line.startsWith('#') || f.length < 3)
    continue;
  const m = /^([+-])(\d{2})(\d{2})(\d{2})?([+-])(\d{3})(\d{2})(\d{2})?$/.exec(f[1]);
  if (!m)
    continue;
  const lat = (m[1] === '-' ? -1 : 1) * (+m[2] + m[3] / 60 + (m[4] || 0) / 3600);
  const lon = (m[5] === '-' ? -1 : 1) * (+m[6] + m[7] / 60 + (m[8] || 0) / 3600);
  cities.push([lat, lon]);
}
for (const [lat, lon] of cities) {
  add(lat, lon, zoneAt(lat, lon));
  checks.unshift([lat, lon]);
}

// Around the borders the checks are denser, on the finest grid: a wavy border can put a
// point of the neighbouring zone nearer than any of the place's own a few cells away.
const fine = 1 / 2 ** FineLevel;
const near = new Set();
for (const k of mixed) {
  const i = Math.floor(k / 4096);
  const j = k - i * 4096;
  for (let a = -1; a <= 1; a++)
    for (let b = -1; b <= 1; b++)
      near.add((i + a) * 4096 + (j + b));
}
for (const k of near) {
  const i = Math.floor(k / 4096);
  const lat = (i - 512) / 4;
  const lon = (k - i * 4096 - 2048) / 4;
  if (lat < -90 || lat >= 90 || lon < -180 || lon >= 180)
    continue;
  for (let a = 0; a < 2; a++)
    for (let b = 0; b < 2; b++)
      checks.push([lat + (a + 0.5) * fine, lon + (b + 0.5) * fine]);
}

// Nearest-point look-up over buckets of one degree.
const buckets = new Map();
const bucketKey = (i, j) => i * 1000 + j;
function index(p) {
  const k = bucketKey(Math.floor(p[0]), Math.floor(p[1]));
  if (!buckets.has(k)) buckets.set(k, []);
  buckets.get(k).push(p);
}
function nearest(lat, lon) {
  const bi = Math.floor(lat);
  const bj = Math.floor(lon);
  let best = null;
  let bestD = Infinity;
  for (let r = 0; r < 400; r++) {
    if (best && (r - 1) * (r - 1) > bestD)
      break;
    for (let i = bi - r; i <= bi + r; i++) {
      for (let j = bj - r; j <= bj + r; j++) {
        if (Math.max(Math.abs(i - bi), Math.abs(j - bj)) !== r)
          continue;
        for (const p of buckets.get(bucketKey(i, j)) || []) {
          const d = (p[0] - lat) ** 2 + (p[1] - lon) ** 2;
          if (d < bestD) { bestD = d; best = p; }
        }
      }
    }
  }
  return best;
}

// Where the nearest point still lies in another zone, the checked place becomes a point
// itself, until every checked place finds its own zone.
for (const p of samples.values())
  index(p);
let passes = 0;
for (let added = 1; added && passes < 10; ++passes) {
  added = 0;
  for (const [lat, lon] of checks) {
    const z = zoneAt(lat, lon);
    if (!z)
      continue;
    const n = nearest(lat, lon);
    if (n && n[2] === z)
      continue;
    const p = [lat, lon, z];
    samples.set(lat.toFixed(5) + '\t' + lon.toFixed(5), p);
    index(p);
    ++added;
  }
}

const lines = [...samples.values()].sort((a, b) => a[0] - b[0] || a[1] - b[1])
  .map(([lat, lon, z]) => `${lat.toFixed(5)}\t${lon.toFixed(5)}\t${z}`);
fs.writeFileSync(process.argv[3], lines.join('\n') + '\n');
console.log(`${lines.length} points in ${new Set(lines.map(l => l.split('\t')[2])).size} zones, ${passes} passes of checks`);
