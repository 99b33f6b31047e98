#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds greltix and its tests with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset test
cmake --build --preset test
ctest --preset test
