#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# fuzz/run.sh SECONDS [libFuzzer options...]
#
# Builds the fuzzers with clang (in build/fuzz, or $GRELTIX_FUZZ_BUILD),
# writes their seed corpora and fuzzes for SECONDS in all: half of it whole
# runs of greltix (greltix_fuzzer), the other half greltix-lib's readers of
# outside files (greltix_reader_fuzzer). The options go to both. What a run
# adds to a corpus stays in the build directory for the next run; an input
# that breaks a rule is written to <build>/findings/ (reader-... for the
# readers) and the script fails.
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
  -DGRELTIX_FUZZ=ON >/dev/null
cmake --build "$build" --target greltix_fuzzer greltix_fuzz_seeds greltix_reader_fuzzer greltix_reader_seeds

program_seconds=$(( (seconds + 1) / 2 ))
reader_seconds=$(( seconds - program_seconds ))
[ "$reader_seconds" -gt 0 ] || reader_seconds=1

mkdir -p "$build/corpus" "$build/reader-corpus" "$build/findings"
rm -rf "$build/seeds" "$build/reader-seeds"
"$build/fuzz/greltix_fuzz_seeds" "$build/seeds"
"$build/fuzz/greltix_reader_seeds" "$build/reader-seeds"

# Runs are small: levels of a few kilobytes, a handful of file operations.
# A run that takes 10 seconds is a hang.
"$build/fuzz/greltix_fuzzer" -max_total_time="$program_seconds" -timeout=10 -max_len=16384 \
  -print_final_stats=1 -artifact_prefix="$build/findings/" "$@" "$build/corpus" "$build/seeds"

# A TR1 level without texture pages is about 10 kilobytes, one with a page
# 75; an image of the largest size a PNG may give (256 x 4081) is read,
# matched and written again in well under a second.
"$build/fuzz/greltix_reader_fuzzer" -max_total_time="$reader_seconds" -timeout=10 -max_len=131072 \
  -print_final_stats=1 -artifact_prefix="$build/findings/reader-" "$@" "$build/reader-corpus" "$build/reader-seeds"
