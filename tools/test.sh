#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds greltix and its tests with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
# The npm packages the browser and glTF tests use, as tests/browser/package-lock.json
# pins them: installed when missing or older than the lock file.
if [ ! -f tests/browser/node_modules/.package-lock.json ] ||
  [ tests/browser/package-lock.json -nt tests/browser/node_modules/.package-lock.json ]; then
  (cd tests/browser && npm ci --no-audit --no-fund </dev/null)
fi
cmake --preset test
cmake --build --preset test
ctest --preset test
