#!/usr/bin/env node
// Writes data/lvovich/gender_rules.json and data/lvovich/LICENSE: the rules
// by which the npm package `lvovich` tells a person's gender from each part
// of the name, copied as the package has them (no entry added, dropped,
// sorted or merged), so that the program decides as the package does.
//
// Run with the package installed outside the work tree:
//   mkdir -p /tmp/lvovich-work && (cd /tmp/lvovich-work && npm install lvovich@2.1.0)
//   NODE_PATH=/tmp/lvovich-work/node_modules node scripts/extract_gender_rules.js
//
// Another version of the package may change both the rules and the way the
// program must read them, so the script refuses it: reading a new version
// is a change to review, with tests/fixtures/name_genders.tsv made again.
'use strict';

const fs = require('fs');
const path = require('path');

const VERSION = '2.1.0';
const version = require('lvovich/package.json').version;
if (version !== VERSION) {
  console.error(`lvovich ${version} is installed; this script reads ${VERSION} only`);
  process.exit(1);
}

const rules = require('lvovich/lib/rules/genderRules').default;
const parts = Object.keys(rules);
if (parts.sort().join(',') !== 'firstname,lastname,middlename') {
  console.error(`unexpected parts in the package's gender rules: ${parts.join(', ')}`);
  process.exit(1);
}

const root = path.resolve(__dirname, '..');
const out = path.join(root, 'data/lvovich');
fs.mkdirSync(out, { recursive: true });
fs.writeFileSync(path.join(out, 'gender_rules.json'), JSON.stringify(rules, null, 2) + '\n');
const packageDir = path.dirname(require.resolve('lvovich/package.json'));
fs.copyFileSync(path.join(packageDir, 'LICENSE.md'), path.join(out, 'LICENSE'));
console.log(`wrote data/lvovich/gender_rules.json and LICENSE from lvovich ${version}`);
