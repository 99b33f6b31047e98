#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the release program and runs it on copies of the bundled sample:
#   greltix LEVEL1.PHD /T   (all texture patches and both colours)
#   greltix LEVEL1.PHD /L   (on a fresh copy: the long variants R4L..R7L)
#   greltix GYM.PHD /G
# For each run it shows the screen lines the program printed, summarised,
# and which bytes of the level file changed; the build's own output is shown
# only when the build fails. The sample in the repository is
# only read; every run works in a temporary directory that is removed at the
# end. Needs no terminal and reads nothing from the standard input.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

work=$(mktemp -d "${TMPDIR:-/tmp}/greltix-demo.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM

# The build speaks only when it fails: its output goes to a log, shown then.
echo "building the release program (cmake --preset release) ..."
if ! { cmake --preset release && cmake --build --preset release; } </dev/null >"$work/build.log" 2>&1; then
  cat "$work/build.log" >&2
  echo "the build failed; its output is above" >&2
  exit 1
fi
program="$root/build/release/greltix"
echo "built $program"

# With its output redirected the program would still draw on a controlling
# terminal; a new session has none.
detached() {
  if command -v setsid >/dev/null 2>&1; then
    setsid -w "$@"
  else
    "$@"
  fi
}

# The screen lines of a run, one per patch: the name searched for, how many
# passes the progress counter made, the counter values shown more than once
# (a rejected candidate sends the scan back to the same level row), and the
# result. Any other output, such as a failure report, is shown as it is.
summarise_screen() {
  tr -d '\r' <"$1" | awk '
    function finish(result,   line) {
      if (passes > 0) line = sprintf("  %-11s %5d pass%-2s  %s", name, passes, passes == 1 ? "" : "es", result)
      else line = sprintf("  %-11s %-12s  %s", name, "", result)
      if (repeats != "") line = line "  (counter repeated:" repeats ")"
      print line
      name = ""
    }
    function tail(text) {
      sub(/^ +/, "", text); sub(/ +$/, "", text)
      if (text == "") return
      if (text ~ /^%?-?[0-9]+$/) {
        passes++
        if (text == last) repeats = repeats " " text
        last = text
        return
      }
      if (name != "") finish(text)
      else print "  " text
    }
    /^Ricerca di / {
      if (name != "") finish("(no result)")
      # The name ends in ".org"; a message may follow it with no blank.
      rest = substr($0, length("Ricerca di ") + 1)
      cut = index(rest, ".org")
      name = cut > 0 ? substr(rest, 1, cut + 3) : $3
      passes = 0; repeats = ""; last = ""
      tail(substr(rest, length(name) + 1))
      next
    }
    /^Sostituzione del colore / {
      if (name != "") finish("(no result)")
      name = $4; passes = 0; repeats = ""; last = ""
      tail(substr($0, length("Sostituzione del colore ") + length(name) + 1))
      next
    }
    { tail($0) }
    END { if (name != "") finish("(no result)") }
  '
}

# The bytes that differ between the original and the patched level, grouped:
# inside the texture pages, the rows of one rectangle are shown together
# with its page, columns and rows; elsewhere as ranges of positions.
show_changes() {
  pages=$(od -An -tu4 -j4 -N4 "$1" | tr -d ' ')
  { cmp -l "$1" "$2" 2>/dev/null || true; } | awk -v pages="$pages" '
    # A run of changed bytes inside one level row: part of a rectangle when
    # it lies in the pages, else a range of its own.
    function addRun(   off, inPage, p, x, y, w, k) {
      if (count == 0) return
      off = start - 1
      if (off >= 8 && off < 8 + 65536 * pages) {
        inPage = off - 8
        p = int(inPage / 65536); y = int((inPage % 65536) / 256); x = inPage % 256; w = end - start + 1
        k = p SUBSEP x SUBSEP w
        if ((k in open) && ry[open[k]] + rh[open[k]] == y) { rh[open[k]]++; return }
        n++; open[k] = n; kind[n] = "rect"
        rp[n] = p; rx[n] = x; ry[n] = y; rw[n] = w; rh[n] = 1; rpos[n] = start
        return
      }
      n++; kind[n] = "range"; rpos[n] = start; rend[n] = end
    }
    {
      pos = $1 + 0; changed++
      rowStart = pos > 8 && (pos - 9) % 256 == 0
      if (count > 0 && pos == end + 1 && !rowStart) { end = pos; next }
      addRun()
      start = pos; end = pos; count = 1
    }
    END {
      addRun()
      for (i = 1; i <= n; i++) {
        if (kind[i] == "rect") {
          printf "    page %d  x %3d..%3d  y %3d..%3d  %2dx%-2d from position %d\n", rp[i], rx[i], rx[i] + rw[i] - 1, ry[i], ry[i] + rh[i] - 1, rw[i], rh[i], rpos[i]
        } else {
          printf "    positions %d..%d  %d bytes %s\n", rpos[i], rend[i], rend[i] - rpos[i] + 1, rpos[i] <= 8 ? "in the header" : "after the pages"
        }
      }
      printf "  %d bytes changed\n", changed
    }
  '
  if [ "$(wc -c <"$1")" -ne "$(wc -c <"$2")" ]; then
    echo "  the file length changed: $(wc -c <"$1") -> $(wc -c <"$2") bytes"
  fi
}

run() {
  level=$1
  option=$2
  dir="$work/$(echo "$level$option" | tr -c 'A-Za-z0-9\n' '_')"
  mkdir "$dir"
  cp "$root/sample/$level" "$root/sample/user.mod" "$dir/"
  echo
  echo "== greltix $level $option"
  status=0
  (cd "$dir" && detached "$program" "$level" "$option" </dev/null >screen.txt 2>&1) || status=$?
  echo "  exit status $status; the screen lines:"
  summarise_screen "$dir/screen.txt"
  echo "  bytes changed in $level:"
  show_changes "$root/sample/$level" "$dir/$level"
}

run LEVEL1.PHD /T
run LEVEL1.PHD /L
run GYM.PHD /G
