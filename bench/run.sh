#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Times greltix's Totale against two plain-C floors, side by side in one run,
# on synthetic levels made here, and counts its system calls and measures its
# peak memory; then times greltix-lib's runs on copies against greltix's own
# run and measures their peak memory on levels of 1 to 64 MiB. One command:
#   bench/run.sh            RUNS=11 bench/run.sh for more runs per figure (default 7)
#   GRELTIX=/path/to/greltix bench/run.sh   times another build of greltix (an older one)
#   GRELTIX_LIB=/path/to/greltix-lib bench/run.sh   the same for greltix-lib
#   GRELTIX_BENCH_FLOORS=/path/to/bench-floors bench/run.sh   where floor-limit.c and
#       floor-bound.c are (default: ../shared/bench-floors beside the repository)
#   bench/run.sh --make-game DIR   only makes DIR, a game of 16 real-like TR1 levels of
#       3 MiB (LEVEL01.PHD ... LEVEL16.PHD, each of its own seed) and the first one's user.mod,
#       whose blocks make_bench_game plants in about a third of the others each
# The floors (the project's shared material, not kept in this repository):
#   floor-limit: the same passes and standard output as a redirected greltix,
#     written for speed in plain C (glibc memmem for the first row);
#   floor-bound: a lower bound, not a program that does the job: the level read
#     once, every byte the scans reach swept once, the output's bytes written once.
# Without them the ratios to them are not measured, and the goals line says so.
# Needs gcc, strace and GNU time (/usr/bin/time); exits with 1 when bench/floor
# (the same work in plain C++) or floor-limit disagree with greltix.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
runs=${RUNS:-7}
floors=${GRELTIX_BENCH_FLOORS:-$root/../shared/bench-floors}
cmake --preset bench >/dev/null
cmake --build --preset bench --target greltix greltix-lib make_bench_level make_bench_game floor measure \
  greltix_benchmarks >/dev/null
bin="$root/build/bench"
if [ "${1:-}" = --make-game ]; then
  game=${2:?bench/run.sh --make-game DIR}
  mkdir -p "$game"
  # The first level last: its user.mod is the one left.
  for n in $(seq -w 16 -1 1); do
    "$bin/bench/make_bench_level" "$game" 3M real-like-tr1 "$n"
    mv "$game/LEVEL.PHD" "$game/LEVEL$n.PHD"
  done
  rm -f "$game/CHANGED.PHD"
  "$bin/bench/make_bench_game" "$game" 16
  exit 0
fi
greltix=$(realpath "${GRELTIX:-$bin/greltix}")
floor="$bin/bench/floor"
work=$(mktemp -d "${TMPDIR:-/tmp}/greltix-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)
echo "== Machine: $(nproc) cores ($cpu), load $(uptime | sed 's/.*load average: //'); greltix: $greltix"

haveFloors=false
if [ -f "$floors/floor-limit.c" ] && [ -f "$floors/floor-bound.c" ]; then
  # Built as their README says.
  gcc -O2 -o "$work/floor-limit" "$floors/floor-limit.c"
  gcc -O3 -march=native -o "$work/floor-bound" "$floors/floor-bound.c"
  haveFloors=true
  echo "== Floors: floor-limit and floor-bound from $(realpath "$floors")"
else
  echo "== Floors: floor-limit.c and floor-bound.c are not in $floors (set GRELTIX_BENCH_FLOORS):"
  echo "   the ratios to them are NOT measured"
fi

level() {  # level NAME SIZE KIND
  mkdir -p "$work/$1"
  "$bin/bench/make_bench_level" "$work/$1" "$2" "$3"
  cp "$work/$1/LEVEL.PHD" "$work/$1/original.phd"
}
# A fresh copy of the level, on the disk before the run, so that no
# write-back of the copy runs while greltix writes to it.
fresh() { cp "$work/$1/original.phd" "$work/$1/LEVEL.PHD" && sync "$work/$1/LEVEL.PHD"; }

# Every program runs in a session of its own (setsid), so that none finds a
# controlling terminal to draw on; standard output goes to $sink. greltix
# patches LEVEL.PHD (fresh before each of its runs); the floors read
# original.phd and patch it in memory.
runGreltix() { (cd "$work/$1" && setsid -w "$greltix" LEVEL.PHD /T </dev/null >"$sink"); }
runLimit() { (cd "$work/$1" && setsid -w "$work/floor-limit" original.phd user.mod </dev/null >"$sink" 2>/dev/null); }
runBound() {
  (cd "$work/$1" && setsid -w "$work/floor-bound" original.phd user.mod "${outBytes[$1]}" </dev/null >"$sink" 2>/dev/null)
}

# The passes in greltix's redirected output: every line that ends in a
# counter (the first of each item stands after "Ricerca di XX.org").
countPasses() { tr -d '\r' | grep -ac '[0-9]$'; }

newSink() { if [ "$sink" != /dev/null ]; then rm -f "$sink"; fi; }

# Wall-clock seconds of one command.
seconds() {
  local start=$EPOCHREALTIME
  "$@"
  awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN{printf "%.4f", e - s}'
}
smaller() { awk -v a="$1" -v b="$2" 'BEGIN{print (b == "" || a < b) ? a : b}'; }

# The kinds the goals are measured on, with the most floor-bound may take.
kinds=(typical4 tiled4 reallike3 adversarial256K)
declare -A boundGoal=([typical4]=2.0 [tiled4]=2.0 [reallike3]=2.0 [adversarial256K]=3.0)
level typical4 4M typical
level tiled4 4M tiled
level reallike3 3M real-like
level adversarial256K 256K adversarial
level typical1 1M typical
level typical64 64M typical
for k in 128K 512K; do level "adversarial$k" "$k" adversarial; done

echo "== The floors do what greltix does (bench/floor: same output and level; floor-limit: same passes)"
declare -A outBytes
for name in "${kinds[@]}"; do
  fresh "$name"
  sink="$work/greltix.out" runGreltix "$name"
  outBytes[$name]=$(wc -c <"$work/greltix.out")
  passes=$(countPasses <"$work/greltix.out")
  (cd "$work/$name" && setsid -w "$floor" original.phd user.mod "$work/floor.phd" </dev/null >"$work/floor.out")
  if ! cmp -s "$work/greltix.out" "$work/floor.out" || ! cmp -s "$work/$name/LEVEL.PHD" "$work/floor.phd"; then
    echo "  $name: bench/floor's output or level differ from greltix's" >&2
    exit 1
  fi
  limitPasses=""
  if $haveFloors; then
    limitPasses=$(cd "$work/$name" && "$work/floor-limit" original.phd user.mod 2>&1 >/dev/null | awk '{print $1}')
    if [ "$limitPasses" != "$passes" ]; then
      echo "  $name: floor-limit makes $limitPasses passes, greltix $passes" >&2
      exit 1
    fi
  fi
  printf '  %-16s same (%d passes, %d bytes of output)\n' "$name" "$passes" "${outBytes[$name]}"
done

goals=""  # the goals not met
if $haveFloors; then
  echo "== Totale, greltix against floor-limit and floor-bound (best of $runs, the three side by side;"
  echo "   goals: greltix / floor-limit at most 1.0; greltix / floor-bound at most 2.0, adversarial 3.0)"
  printf '  %-16s %-9s %9s %11s %11s %10s %10s\n' level sink greltix floor-limit floor-bound "g/limit" "g/bound"
  summary=""
  for name in "${kinds[@]}"; do
    worstLimit=0
    worstBound=0
    for sink in /dev/null "$work/out.txt"; do
      g="" l="" b=""
      for _ in $(seq "$runs"); do
        # The file each run writes is made new, before its time starts:
        # emptying the last run's output is not this run's work.
        fresh "$name"
        newSink
        g=$(smaller "$(seconds runGreltix "$name")" "$g")
        newSink
        l=$(smaller "$(seconds runLimit "$name")" "$l")
        newSink
        b=$(smaller "$(seconds runBound "$name")" "$b")
      done
      label=$([ "$sink" = /dev/null ] && echo /dev/null || echo file)
      awk -v n="$name" -v s="$label" -v g="$g" -v l="$l" -v b="$b" \
        'BEGIN{printf "  %-16s %-9s %8.4fs %10.4fs %10.4fs %10.2f %10.2f\n", n, s, g, l, b, g / l, g / b}'
      worstLimit=$(awk -v w="$worstLimit" -v g="$g" -v l="$l" 'BEGIN{r = g / l; print (r > w) ? r : w}')
      worstBound=$(awk -v w="$worstBound" -v g="$g" -v b="$b" 'BEGIN{r = g / b; print (r > w) ? r : w}')
    done
    summary+=$(printf ' %s %.2f/%.2f' "$name" "$worstLimit" "$worstBound")
    goals+=$(awk -v r="$worstLimit" -v n="$name" 'BEGIN{if (r > 1.0) printf " %s-limit", n}')
    goals+=$(awk -v r="$worstBound" -v n="$name" -v goal="${boundGoal[$name]}" 'BEGIN{if (r > goal) printf " %s-bound", n}')
  done
  echo "  ratios to limit/bound (the worse of the two sinks):$summary"
else
  goals+=" floors-not-measured"
fi

echo "== System calls of a whole Totale run (strace -c -f; at most 1,000 on the typical level)"
for name in "${kinds[@]}"; do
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
  passes=$(cd "$work/$name" && setsid -w "$greltix" LEVEL.PHD /T </dev/null | countPasses)
  end=$EPOCHREALTIME
  awk -v k="$k" -v p="$passes" -v s="$start" -v e="$end" \
    'BEGIN{printf "  %-5s %10d passes  %6.3f s  %6.4f us per pass\n", k, p, e - s, (e - s) * 1e6 / p}'
done

# greltix-lib: its runs on copies (preview, check, revert, derive) against
# greltix's own Totale run on the same level, each the best of $runs side by
# side, in processor time (user and system, as bench/measure counts it): the
# wall-clock time of a command that writes a file holds the wait for the file
# to reach the disk, which depends on the disk and on whatever else writes to
# it (it is printed beside). The level is real-like (RealLikePages) in the
# standard Tomb Raider 1 layout, so that the tool reads its sections and
# textures; CHANGED.PHD has 20 of its textures repainted, PATCHED.PHD is
# greltix's /T run on it.
tool=$(realpath "${GRELTIX_LIB:-$bin/greltix-lib}")
measure="$bin/bench/measure"
toolGoals=""  # the tool's goals not met
toolLevel() {  # toolLevel NAME SIZE
  mkdir -p "$work/$1"
  "$bin/bench/make_bench_level" "$work/$1" "$2" real-like-tr1
  cp "$work/$1/LEVEL.PHD" "$work/$1/original.phd"
  cp "$work/$1/LEVEL.PHD" "$work/$1/PATCHED.PHD"
  (cd "$work/$1" && setsid -w "$greltix" PATCHED.PHD /T </dev/null >/dev/null)
}
# cost NAME COMMAND...: runs it in the level's directory; "WALL CPU MAXRSS".
cost() {
  local dir=$1
  shift
  (cd "$work/$dir" && "$measure" "$work/cost.txt" "$@" </dev/null >/dev/null 2>&1)
  cut -d' ' -f1-3 "$work/cost.txt"
}
# The tool's commands by name, each from a fresh start: no output of an
# earlier run is there. They read original.phd, which greltix's runs leave alone.
toolRun() {  # toolRun NAME COMMAND
  local dir=$1
  case $2 in
    preview) cost "$dir" "$tool" preview original.phd /T --json ;;
    check) cost "$dir" "$tool" check user.mod /T --level original.phd ;;
    revert) rm -f "$work/$dir/reverted.phd" && cost "$dir" "$tool" revert PATCHED.PHD /T -o reverted.phd ;;
    derive) rm -f "$work/$dir/derived.mod" && cost "$dir" "$tool" derive original.phd CHANGED.PHD /T -o derived.mod ;;
    pictures) rm -rf "$work/$dir/pictures" && cost "$dir" "$tool" preview original.phd /T --pictures pictures ;;
  esac
}
greltixRun() { fresh "$1" && cost "$1" "$greltix" LEVEL.PHD /T; }
# The best (least processor time) of two "WALL CPU MAXRSS" lines.
better() { awk -v a="$1" -v b="$2" 'BEGIN{split(a, x, " "); split(b, y, " "); print (b == "" || x[2] < y[2]) ? a : b}'; }

toolCommands=(preview check revert derive pictures)
declare -A toolGoal=([preview]=2 [check]=2 [revert]=2 [derive]=3 [pictures]=15)
declare -A toolShown=([preview]="preview /T --json" [check]="check /T --level" [revert]="revert /T"
  [derive]="derive /T, 20 repainted textures" [pictures]="preview /T --pictures")
toolLevel reallike3tr1 3M
echo "== greltix-lib against greltix's Totale on reallike3tr1 (best of $runs side by side, processor time;"
echo "   goals: preview and check --level at most 2, revert 2, derive 3, preview --pictures 15 times greltix)"
declare -A best
for _ in $(seq "$runs"); do
  best[greltix]=$(better "$(greltixRun reallike3tr1)" "${best[greltix]:-}")
  for command in "${toolCommands[@]}"; do
    best[$command]=$(better "$(toolRun reallike3tr1 "$command")" "${best[$command]:-}")
  done
done
printf '  %-36s %9s %9s %7s\n' command cpu wall ratio
read -r gWall gCpu _ <<<"${best[greltix]}"
printf '  %-36s %8.4fs %8.4fs\n' "greltix LEVEL.PHD /T" "$gCpu" "$gWall"
summary=""
for command in "${toolCommands[@]}"; do
  read -r wall cpu _ <<<"${best[$command]}"
  ratio=$(awk -v t="$cpu" -v g="$gCpu" 'BEGIN{printf "%.2f", t / g}')
  printf '  %-36s %8.4fs %8.4fs %7s\n' "${toolShown[$command]}" "$cpu" "$wall" "$ratio"
  summary+=" $command $ratio"
  toolGoals+=$(awk -v r="$ratio" -v goal="${toolGoal[$command]}" -v n="$command" 'BEGIN{if (r > goal) printf " %s", n}')
done
echo "  ratios to greltix:$summary"

# Peak memory (the process's maximum resident set) and processor time of
# derive, revert and preview on levels of 1 to 64 MiB, each the best of a few runs.
sizeRuns=${SIZE_RUNS:-3}
sizeCommands=(derive revert preview)
echo "== greltix-lib's peak memory and time by level size (best of $sizeRuns; goals: peak memory at most"
echo "   3 times the level's size + 16 MiB; time from 16 to 64 MiB at most 4.4 times)"
printf '  %-8s %9s' level size
for command in "${sizeCommands[@]}"; do printf ' %22s' "$command"; done
printf '\n'
declare -A sizeCpu
for size in 1M 4M 16M 64M; do
  name="tool$size"
  toolLevel "$name" "$size"
  levelBytes=$(wc -c <"$work/$name/LEVEL.PHD")
  limitKb=$(awk -v b="$levelBytes" 'BEGIN{printf "%d", (3 * b + 16 * 1048576) / 1024}')
  printf '  %-8s %5.1f MiB' "$size" "$(awk -v b="$levelBytes" 'BEGIN{print b / 1048576}')"
  for command in "${sizeCommands[@]}"; do
    measured=""
    for _ in $(seq "$sizeRuns"); do measured=$(better "$(toolRun "$name" "$command")" "$measured"); done
    read -r _ cpu kb <<<"$measured"
    sizeCpu[$command$size]=$cpu
    printf ' %8.4fs %8.1f MiB' "$cpu" "$(awk -v k="$kb" 'BEGIN{print k / 1024}')"
    if [ "$kb" -gt "$limitKb" ]; then toolGoals+=" $command-memory-$size"; fi
  done
  printf '\n'
  rm -rf "${work:?}/$name"
done
growth=""
for command in "${sizeCommands[@]}"; do
  factor=$(awk -v a="${sizeCpu[${command}16M]}" -v b="${sizeCpu[${command}64M]}" 'BEGIN{printf "%.2f", b / a}')
  growth+=" $command ${factor}x"
  toolGoals+=$(awk -v r="$factor" -v n="$command" 'BEGIN{if (r > 4.4) printf " %s-growth", n}')
done
echo "  time from 16 to 64 MiB:$growth"

if [ -z "${GRELTIX:-}" ]; then  # the benchmarks are built from this tree
  echo "== Scans alone (Google Benchmark)"
  "$bin/bench/greltix_benchmarks" --benchmark_min_time=0.2 2>/dev/null | grep -E '^[a-zA-Z]'
fi
echo "== Load at the end: $(uptime | sed 's/.*load average: //')"
if [ -z "$toolGoals" ]; then
  echo "== greltix-lib's goals: all met"
else
  echo "== greltix-lib's goals: NOT met:$toolGoals"
fi
if [ -z "$goals" ]; then
  echo "== greltix's goals: all met"
elif [ "$goals" = " floors-not-measured" ]; then
  echo "== greltix's goals: NOT measured (no floors); system calls and memory met"
else
  echo "== greltix's goals: NOT met:$goals"
fi
if [ -z "$goals" ] && [ -z "$toolGoals" ]; then
  echo "== Goals: all met"
else
  echo "== Goals: NOT met:$goals$toolGoals"
fi
