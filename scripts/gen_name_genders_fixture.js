#!/usr/bin/env node
// Writes tests/fixtures/name_genders.tsv: for every surname, first name and
// patronymic in tests/fixtures/name_cases.tsv, the gender that the npm
// package `lvovich` tells from that part alone (getLastnameGender,
// getFirstnameGender, getMiddlenameGender): male, female, androgynous (a
// name both wear) or none (no rule fits, or rules of both genders fit).
//
// Run with the package installed outside the work tree:
//   mkdir -p /tmp/lvovich-work && (cd /tmp/lvovich-work && npm install lvovich@2.1.0)
//   NODE_PATH=/tmp/lvovich-work/node_modules node scripts/gen_name_genders_fixture.js
//
// The script refuses to run when the package's rules differ from the
// committed data/lvovich/gender_rules.json, so the fixture always speaks of
// the rules the program has.
'use strict';

const fs = require('fs');
const path = require('path');
const lvovich = require('lvovich');

const VERSION = '2.1.0';
const version = require('lvovich/package.json').version;
if (version !== VERSION) {
  console.error(`lvovich ${version} is installed; the program's rules come from ${VERSION}`);
  process.exit(1);
}
const root = path.resolve(__dirname, '..');
const packageRules = JSON.stringify(require('lvovich/lib/rules/genderRules').default);
const ourRules = JSON.stringify(
  JSON.parse(fs.readFileSync(path.join(root, 'data/lvovich/gender_rules.json'), 'utf8')));
if (packageRules !== ourRules) {
  console.error('the installed lvovich gender rules differ from data/lvovich/gender_rules.json');
  process.exit(1);
}

const ASK = {
  lastname: lvovich.getLastnameGender,
  firstname: lvovich.getFirstnameGender,
  middlename: lvovich.getMiddlenameGender,
};

const rows = [];
const seen = new Set();
const cases = fs.readFileSync(path.join(root, 'tests/fixtures/name_cases.tsv'), 'utf8');
for (const line of cases.split('\n')) {
  if (line === '' || line.startsWith('#')) continue;
  const [part, , nominative] = line.split('\t');
  const key = `${part}\t${nominative}`;
  if (seen.has(key)) continue;
  seen.add(key);
  rows.push(`${key}\t${ASK[part](nominative) || 'none'}`);
}

const out = [
  '# part\tnominative\tgender the part tells',
  `# from the npm package lvovich ${version}, for the name parts of name_cases.tsv; ` +
    'regenerate with scripts/gen_name_genders_fixture.js.',
  ...rows,
];
fs.writeFileSync(path.join(root, 'tests/fixtures/name_genders.tsv'), out.join('\n') + '\n');
const counts = {};
for (const r of rows) {
  const g = r.split('\t')[2];
  counts[g] = (counts[g] || 0) + 1;
}
console.log(`${rows.length} rows: ${JSON.stringify(counts)}`);
