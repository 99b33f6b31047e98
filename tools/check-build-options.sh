#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the builds a user or a packager makes without the presets:
#   - greltix alone (-DGRELTIX_TOOL=OFF -DBUILD_TESTING=OFF) configures and
#     builds with CMake kept from finding libpng, zlib and GoogleTest, as on
#     a machine without libpng-dev and GoogleTest, and compiles no header of
#     theirs and links no library of theirs;
#   - without libpng, the configure of greltix-lib stops and says to
#     install libpng-dev or to give -DGRELTIX_TOOL=OFF;
#   - a plain `cmake -B build && cmake --build build` builds greltix and
#     greltix-lib optimised (Release) and no test, and says how to build the
#     tests; a build type that is given is kept;
#   - `cmake --install` puts the programs, the man pages and the bash, zsh
#     and fish completions where they belong.
# Builds in build/check-alone and build/check-plain, configures in
# build/check-no-png and build/check-typed. Installs nothing.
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

echo "== greltix-lib without libpng"
nopng=build/check-no-png
rm -rf "$nopng"
if cmake -S . -B "$nopng" -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON </dev/null >"$nopng.log" 2>&1; then
  fail no-png "configures without libpng"
else
  for hint in "apt-get install libpng-dev" "-DGRELTIX_TOOL=OFF"; do
    grep -q -F -- "$hint" "$nopng.log" || fail no-png "the message does not say \"$hint\": $(grep -A3 'CMake Error' "$nopng.log")"
  done
fi

echo "== a build type that is given is kept"
typed=build/check-typed
rm -rf "$typed"
cmake -S . -B "$typed" -DCMAKE_BUILD_TYPE=None </dev/null >"$typed.log" 2>&1 || { cat "$typed.log" >&2; fail typed "does not configure"; }
grep -q '^CMAKE_BUILD_TYPE:STRING=None$' "$typed/CMakeCache.txt" || fail typed "the build type None was not kept"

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
  grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$plain/CMakeCache.txt" || fail plain "the build type is not Release"
  grep -q '"command": ".* -O3 .*main\.cpp"' "$plain/compile_commands.json" || fail plain "main.cpp is not compiled with -O3"
  [ -z "$(find "$plain" -name 'greltix_tests*' -print -quit)" ] || fail plain "a test was built"
  install="$plain/installed"
  cmake --install "$plain" --prefix "$install" </dev/null >>"$plain.log" 2>&1 || fail plain "does not install"
  for file in bin/greltix bin/greltix-lib share/man/man1/greltix.1 share/man/man1/greltix-lib.1 \
    share/bash-completion/completions/greltix-lib share/zsh/site-functions/_greltix-lib \
    share/fish/vendor_completions.d/greltix-lib.fish; do
    [ -f "$install/$file" ] || fail plain "cmake --install puts no $file"
  done
fi

if [ "$failures" -ne 0 ]; then
  echo "check-build-options: $failures check(s) failed" >&2
  exit 1
fi
echo "check-build-options: all checks passed"
