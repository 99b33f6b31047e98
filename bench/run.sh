#!/usr/bin/env bash
# Times greltix against the floor program (the same work in plain code on a
# copy in memory), counts its system calls and measures its peak memory, on
# synthetic levels made here. One command:
#   bench/run.sh            RUNS=11 bench/run.sh for more runs per figure (default 7)
#   GRELTIX=/path/to/greltix bench/run.sh   times another build of greltix (an older one)
# Needs strace and GNU time (/usr/bin/time); prints a table of figures and
# exits with 1 when the floor's output or level differ from greltix's.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
runs=${RUNS:-7}
cmake --preset bench >/dev/null
cmake --build --preset bench --target greltix make_bench_level floor greltix_benchmarks >/dev/null
bin="$root/build/bench"
greltix=$(realpath "${GRELTIX:-$bin/greltix}")
floor="$bin/bench/floor"
work=$(mktemp -d "${TMPDIR:-/tmp}/greltix-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

level() {  # level NAME SIZE KIND
  mkdir -p "$work/$1"
  "$bin/bench/make_bench_level" "$work/$1" "$2" "$3"
  cp "$work/$1/LEVEL.PHD" "$work/$1/original.phd"
}
# A fresh copy of the level, on the disk before the run, so that no
# write-back of the copy runs while greltix writes to it.
fresh() { cp "$work/$1/original.phd" "$work/$1/LEVEL.PHD" && sync "$work/$1/LEVEL.PHD"; }

# Both programs run in a session of their own (setsid), so that neither
# finds a controlling terminal to draw on; standard output goes to $sink.
runGreltix() { (cd "$work/$1" && setsid -w "$greltix" LEVEL.PHD /T </dev/null >"$sink"); }
runFloor() { (cd "$work/$1" && setsid -w "$floor" original.phd user.mod </dev/null >"$sink"); }

# Wall-clock seconds of one command.
seconds() {
  local start=$EPOCHREALTIME
  "$@"
  awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN{printf "%.4f", e - s}'
}
smaller() { awk -v a="$1" -v b="$2" 'BEGIN{print (b == "" || a < b) ? a : b}'; }

echo "== Machine: $(nproc) cores, load $(uptime | sed 's/.*load average: //'); greltix: $greltix"

level typical4 4M typical
level adversarial128K 128K adversarial
level tiled4 4M tiled
level typical1 1M typical
level typical64 64M typical
for k in 256K 512K; do level "adversarial$k" "$k" adversarial; done

echo "== The floor does what greltix does: same standard output, same level afterwards"
for name in typical4 adversarial128K tiled4; do
  fresh "$name"
  sink="$work/greltix.out" runGreltix "$name"
  (cd "$work/$name" && setsid -w "$floor" original.phd user.mod "$work/floor.phd" </dev/null >"$work/floor.out")
  if cmp -s "$work/greltix.out" "$work/floor.out" && cmp -s "$work/$name/LEVEL.PHD" "$work/floor.phd"; then
    printf '  %-16s same (%d bytes of output)\n' "$name" "$(wc -c <"$work/greltix.out")"
  else
    echo "  $name: the floor's output or level differ from greltix's" >&2
    exit 1
  fi
done

echo "== Totale, greltix against the floor (best of $runs, runs side by side; goal: ratio at most 1.25)"
ratios=""
goals=""  # the goals not met
for name in typical4 adversarial128K tiled4; do
  worst=0
  line=""
  for sink in /dev/null "$work/out.txt"; do
    g="" f=""
    for _ in $(seq "$runs"); do
      fresh "$name"
      g=$(smaller "$(seconds runGreltix "$name")" "$g")
      f=$(smaller "$(seconds runFloor "$name")" "$f")
    done
    label=$([ "$sink" = /dev/null ] && echo /dev/null || echo file)
    line+=$(awk -v l="$label" -v g="$g" -v f="$f" 'BEGIN{printf "  %-9s greltix %.3f s  floor %.3f s  ratio %.2f", l, g, f, g / f}')
    worst=$(awk -v w="$worst" -v g="$g" -v f="$f" 'BEGIN{r = g / f; print (r > w) ? r : w}')
  done
  printf '  %-16s%s\n' "$name" "$line"
  ratios+=$(printf ' %s %.2f' "$name" "$worst")
  goals+=$(awk -v r="$worst" -v n="$name" 'BEGIN{if (r > 1.25) printf " %s-ratio", n}')
done
echo "  ratios (the worse of the two sinks):$ratios"

echo "== System calls of a whole Totale run (strace -c -f; at most 1,000)"
for name in typical4 tiled4 adversarial128K; do
  fresh "$name"
  calls=$(cd "$work/$name" && setsid -w strace -c -f -o "$work/strace.txt" "$greltix" LEVEL.PHD /T </dev/null >/dev/null; tail -1 "$work/strace.txt" | awk '{print $4}')
  echo "  $name: $calls"
  if [ "$name" = typical4 ] && [ "$calls" -gt 1000 ]; then goals+=" system-calls"; fi
done

echo "== Peak memory of a Totale run (maximum resident set; at most 8 MiB apart)"
kb=()
for name in typical1 typical64; do
  fresh "$name"
  (cd "$work/$name" && /usr/bin/time -f %M -o "$work/time.txt" setsid -w "$greltix" LEVEL.PHD /T </dev/null >/dev/null)
  kb+=("$(tail -1 "$work/time.txt")")
  echo "  $name: $(tail -1 "$work/time.txt") KiB"
done
awk -v a="${kb[0]}" -v b="${kb[1]}" 'BEGIN{printf "  difference: %.1f MiB\n", (b - a) / 1024}'
goals+=$(awk -v a="${kb[0]}" -v b="${kb[1]}" 'BEGIN{if (b - a > 8 * 1024) printf " memory"}')

echo "== Adversarial levels: every candidate rejected after several rows"
for k in 128K 256K 512K; do
  name="adversarial$k"
  fresh "$name"
  start=$EPOCHREALTIME
  passes=$(cd "$work/$name" && setsid -w "$greltix" LEVEL.PHD /T </dev/null | tr -d '\r' | grep -ac '^ *[0-9][0-9]*$')
  end=$EPOCHREALTIME
  awk -v k="$k" -v p="$passes" -v s="$start" -v e="$end" \
    'BEGIN{printf "  %-5s %10d passes  %6.2f s  %5.3f us per pass\n", k, p, e - s, (e - s) * 1e6 / p}'
done

if [ -z "${GRELTIX:-}" ]; then  # the benchmarks are built from this tree
  echo "== Scans alone (Google Benchmark)"
  "$bin/bench/greltix_benchmarks" --benchmark_min_time=0.2 2>/dev/null | grep -E '^[a-zA-Z]'
fi
echo "== Load at the end: $(uptime | sed 's/.*load average: //')"
echo "== Goals: ${goals:- all met}${goals:+ NOT met}"
