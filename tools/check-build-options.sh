#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the builds a user or a packager makes without the presets:
#   - greltix alone (-DGRELTIX_TOOL=OFF -DBUILD_TESTING=OFF) configures and
#     builds with CMake kept from finding libpng, zlib and GoogleTest, as on
#     a machine without libpng-dev and GoogleTest, and compiles no header of
#     theirs and links no library of theirs;
#   - a plain `cmake -B build && cmake --build build` builds greltix and
#     greltix-lib and no test, and says how to build the tests;
#   - `cmake --install` puts the programs, the man pages and the bash
#     completion where they belong.
# Builds in build/check-alone and build/check-plain. Installs nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

failures=0
fail() {
  echo "FAIL $1: $2" >&2
  failures=$((failures + 1))
}

echo "== greltix alone, without libpng, zlib or GoogleTest"
alone=build/check-alone
rm -rf "$alone"
cmake -S . -B "$alone" -G Ninja -DGRELTIX_TOOL=OFF -DBUILD_TESTING=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON -DCMAKE_DISABLE_FIND_PACKAGE_ZLIB=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  </dev/null >"$alone.log" 2>&1 || { cat "$alone.log" >&2; fail alone "does not configure"; }
if [ -f "$alone/build.ninja" ]; then
  cmake --build "$alone" </dev/null >>"$alone.log" 2>&1 || { tail -30 "$alone.log" >&2; fail alone "does not build"; }
  [ -x "$alone/greltix" ] || fail alone "no greltix was built"
  [ ! -e "$alone/greltix-lib" ] || fail alone "greltix-lib was built"
  headers=$(ninja -C "$alone" -t deps | grep -E '/(png|pngconf|pnglibconf|zlib|zconf)\.h$|/gtest/|/gmock/' | sort -u || true)
  [ -z "$headers" ] || fail alone "compiles their headers:"$'\n'"$headers"
  linked=$(ninja -C "$alone" -t commands greltix | grep -E -- '-lpng|libpng|-lz |libz\.|gtest' || true)
  [ -z "$linked" ] || fail alone "links their libraries: $linked"
  echo "greltix built alone: $(grep -c 'Building CXX' "$alone.log") sources"
fi

echo "== a plain configure and build"
plain=build/check-plain
rm -rf "$plain"
cmake -S . -B "$plain" </dev/null >"$plain.log" 2>&1 || { cat "$plain.log" >&2; fail plain "does not configure"; }
grep -q 'The tests are not built: -DBUILD_TESTING=ON builds them' "$plain.log" ||
  fail plain "configure does not say how to build the tests"
if [ -f "$plain/CMakeCache.txt" ]; then
  cmake --build "$plain" </dev/null >>"$plain.log" 2>&1 || { tail -30 "$plain.log" >&2; fail plain "does not build"; }
  for program in greltix greltix-lib; do
    [ -x "$plain/$program" ] || fail plain "no $program was built"
  done
  [ -z "$(find "$plain" -name 'greltix_tests*' -print -quit)" ] || fail plain "a test was built"
  install="$plain/installed"
  cmake --install "$plain" --prefix "$install" </dev/null >>"$plain.log" 2>&1 || fail plain "does not install"
  for file in bin/greltix bin/greltix-lib share/man/man1/greltix.1 share/man/man1/greltix-lib.1 \
    share/bash-completion/completions/greltix-lib; do
    [ -f "$install/$file" ] || fail plain "cmake --install puts no $file"
  done
fi

if [ "$failures" -ne 0 ]; then
  echo "check-build-options: $failures check(s) failed" >&2
  exit 1
fi
echo "check-build-options: all checks passed"
