#!/usr/bin/env bash
# fuzz/run.sh SECONDS [libFuzzer options...]
#
# Builds the fuzzer with clang (in build/fuzz, or $GRELTIX_FUZZ_BUILD), writes
# the seed corpus and fuzzes whole runs for SECONDS. What the run adds to the
# corpus stays in the build directory for the next run; an input that breaks
# a rule is written to <build>/findings/ and the script fails.
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 SECONDS [libFuzzer options...]" >&2
  exit 2
fi
seconds=$1
shift
cd "$(dirname "$0")/.."
build=${GRELTIX_FUZZ_BUILD:-build/fuzz}

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGRELTIX_FUZZ=ON -DGRELTIX_TESTS=OFF >/dev/null
cmake --build "$build" --target greltix_fuzzer greltix_fuzz_seeds

mkdir -p "$build/corpus" "$build/findings"
rm -rf "$build/seeds"
"$build/fuzz/greltix_fuzz_seeds" "$build/seeds"

# Runs are small: levels of a few kilobytes, a handful of file operations.
# A run that takes 10 seconds is a hang.
"$build/fuzz/greltix_fuzzer" -max_total_time="$seconds" -timeout=10 -max_len=16384 \
  -print_final_stats=1 -artifact_prefix="$build/findings/" "$@" "$build/corpus" "$build/seeds"
