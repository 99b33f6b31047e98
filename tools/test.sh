#!/usr/bin/env bash
# Builds greltix and its tests with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset test
cmake --build --preset test
ctest --preset test
