#!/usr/bin/env node
// SPDX-License-Identifier: MIT
// node validate-gltf.js FILE.gltf...
//
// Validates each glTF asset with the Khronos glTF-Validator (npm
// gltf-validator, installed here by `npm ci`) and prints, for each, one
// line of counts ("FILE: 0 errors, 0 warnings, 3 infos, 0 hints") and then
// every error and warning with its code and place. Exits 1 when a file
// cannot be read or validated or has an error or a warning, 0 otherwise.
'use strict';

const fs = require('fs');
const path = require('path');
const validator = require('gltf-validator');

async function validate(file) {
  const bytes = new Uint8Array(fs.readFileSync(file));
  const report = await validator.validateBytes(bytes, {
    uri: path.basename(file),
    format: 'gltf',
    maxIssues: 0,
    writeTimestamp: false,
    // Every buffer and image of the tool's assets is inside the file.
    externalResourceFunction: (uri) => Promise.reject(new Error('external resource ' + uri + ' not allowed')),
  });
  const issues = report.issues;
  console.log(`${file}: ${issues.numErrors} errors, ${issues.numWarnings} warnings, ` +
              `${issues.numInfos} infos, ${issues.numHints} hints`);
  for (const message of issues.messages) {
    if (message.severity > 1) continue;  // 0 errors, 1 warnings, 2 infos, 3 hints
    console.log(`  ${message.severity === 0 ? 'error' : 'warning'} ${message.code} at ${message.pointer || '-'}: ` +
                message.message);
  }
  return issues.numErrors === 0 && issues.numWarnings === 0;
}

async function main(files) {
  if (files.length === 0) {
    console.error('usage: node validate-gltf.js FILE.gltf...');
    return 2;
  }
  let clean = true;
  for (const file of files) {
    try {
      if (!(await validate(file))) clean = false;
    } catch (error) {
      console.log(`${file}: not validated: ${error}`);
      clean = false;
    }
  }
  return clean ? 0 : 1;
}

main(process.argv.slice(2)).then((status) => { process.exitCode = status; });
