#!/usr/bin/env bash
# Times greltix against the floor program, counts its system calls and
# measures its peak memory, on synthetic levels made here. One command:
#   bench/run.sh
# Needs strace and GNU time (/usr/bin/time); prints a table of figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset bench >/dev/null
cmake --build --preset bench --target greltix make_bench_level floor greltix_benchmarks >/dev/null
bin="$root/build/bench"
greltix="$bin/greltix"
work=$(mktemp -d "${TMPDIR:-/tmp}/greltix-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

level() {  # level NAME SIZE KIND
  mkdir -p "$work/$1"
  "$bin/bench/make_bench_level" "$work/$1" "$2" "$3"
  cp "$work/$1/LEVEL.PHD" "$work/$1/original.phd"
}
fresh() { cp "$work/$1/original.phd" "$work/$1/LEVEL.PHD"; }

# The best of five wall-clock times of a command, in seconds.
best() {
  local best="" t
  for _ in 1 2 3 4 5; do
    /usr/bin/time -f %e -o "$work/time.txt" "$@" >/dev/null 2>&1
    t=$(tail -1 "$work/time.txt")
    if [ -z "$best" ] || awk -v t="$t" -v b="$best" 'BEGIN{exit !(t < b)}'; then best=$t; fi
  done
  echo "$best"
}

level typical4 4M typical
level typical1 1M typical
level typical64 64M typical
for k in 128K 256K 512K; do level "adversarial$k" "$k" adversarial; done

echo "== Totale on a 4 MiB typical level (best of 5, output to /dev/null)"
g=""
for _ in 1 2 3 4 5; do
  fresh typical4
  (cd "$work/typical4" && /usr/bin/time -f %e -o "$work/time.txt" setsid -w "$greltix" LEVEL.PHD /T </dev/null >/dev/null)
  t=$(tail -1 "$work/time.txt")
  if [ -z "$g" ] || awk -v t="$t" -v b="$g" 'BEGIN{exit !(t < b)}'; then g=$t; fi
done
f=$(best "$bin/bench/floor" "$work/typical4/original.phd" "$work/typical4/user.mod")
awk -v g="$g" -v f="$f" 'BEGIN{printf "  greltix %.3f s   floor %.3f s   ratio %.2f\n", g, f, g / f}'

echo "== System calls of a whole Totale run (strace -c -f)"
for name in typical4 adversarial128K; do
  fresh "$name"
  calls=$(cd "$work/$name" && setsid -w strace -c -f -o "$work/strace.txt" "$greltix" LEVEL.PHD /T </dev/null >/dev/null; tail -1 "$work/strace.txt" | awk '{print $4}')
  echo "  $name: $calls"
done

echo "== Peak memory of a Totale run (maximum resident set)"
for name in typical1 typical64; do
  fresh "$name"
  (cd "$work/$name" && /usr/bin/time -f %M -o "$work/time.txt" setsid -w "$greltix" LEVEL.PHD /T </dev/null >/dev/null)
  kb=$(tail -1 "$work/time.txt")
  echo "  $name: $kb KiB"
done

echo "== Adversarial levels: every candidate rejected after several rows"
for k in 128K 256K 512K; do
  name="adversarial$k"
  fresh "$name"
  start=$(date +%s.%N)
  passes=$(cd "$work/$name" && setsid -w "$greltix" LEVEL.PHD /T </dev/null | tr -d '\r' | grep -ac '^ *[0-9][0-9]*$')
  end=$(date +%s.%N)
  awk -v k="$k" -v p="$passes" -v s="$start" -v e="$end" \
    'BEGIN{printf "  %-5s %10d passes  %6.2f s  %5.2f us per pass\n", k, p, e - s, (e - s) * 1e6 / p}'
done

echo "== Scans alone (Google Benchmark)"
"$bin/bench/greltix_benchmarks" --benchmark_min_time=0.2 2>/dev/null | grep -E '^[a-zA-Z]'
