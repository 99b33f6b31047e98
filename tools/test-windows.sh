#!/usr/bin/env bash
# Cross-builds greltix.exe and its tests for 64-bit Windows (the mingw
# preset) and runs them under Wine:
#   - the unit tests (ctest --preset mingw), and once more the ones that need
#     a console, inside a terminal (tmux) where Wine gives the process one;
#   - whole runs of greltix.exe with standard output redirected to a file, on
#     copies of the bundled sample, compared byte for byte (standard output,
#     every file left in the directory) with the Linux greltix on the same
#     inputs, and checked against the texts they must print.
# Installs nothing: needs g++-mingw-w64-x86-64, wine, cmake, ninja, and for
# the Linux greltix what the release preset needs. GRELTIX_LINUX_BINARY
# names a Linux greltix to compare with instead of building the release one.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

for tool in x86_64-w64-mingw32-g++-posix wine wineserver; do
  command -v "$tool" >/dev/null || { echo "test-windows: $tool is missing (g++-mingw-w64-x86-64, wine)" >&2; exit 1; }
done

# The Wine configuration lives in the build directory; creating it takes a
# few seconds the first time.
export WINEPREFIX="$root/build/mingw/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

work=$(mktemp -d "${TMPDIR:-/tmp}/greltix-windows.XXXXXX")
tmux_socket="greltix-windows-$$"
cleanup() {
  tmux -L "$tmux_socket" kill-server 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

cmake --preset mingw </dev/null
cmake --build --preset mingw </dev/null
windows_program="$root/build/mingw/greltix.exe"
unit_tests="$root/build/mingw/tests/greltix_tests.exe"

if [ ! -d "$WINEPREFIX" ]; then
  echo "test-windows: creating the Wine configuration"
  mkdir -p "$WINEPREFIX"
  wineboot -i </dev/null >/dev/null 2>&1
fi

echo "== unit tests under Wine"
ctest --preset mingw </dev/null

# The console tests skip without a console; in a terminal Wine gives one.
console_tests='ConsoleBufferTest.*:WindowsKeyPrompt.*'
if command -v tmux >/dev/null; then
  echo "== console tests under Wine in a terminal"
  tmux -L "$tmux_socket" new-session -d -x 80 -y 25 \
    "wine '$unit_tests' --gtest_filter='$console_tests' >'$work/console.out' 2>&1; echo \$? >'$work/console.rc'"
  for _ in $(seq 1 120); do
    [ -f "$work/console.rc" ] && break
    sleep 1
  done
  cat "$work/console.out" 2>/dev/null || true
  if [ "$(cat "$work/console.rc" 2>/dev/null)" != 0 ]; then
    echo "test-windows: the console tests failed" >&2
    exit 1
  fi
  if grep -q '^\[  SKIPPED \]' "$work/console.out"; then
    echo "test-windows: the console tests found no console" >&2
    exit 1
  fi
else
  echo "test-windows: tmux is missing; the console tests ran without a console only" >&2
fi

if [ -n "${GRELTIX_LINUX_BINARY:-}" ]; then
  linux_program="$GRELTIX_LINUX_BINARY"
else
  cmake --preset release </dev/null
  cmake --build --preset release --target greltix </dev/null
  linux_program="$root/build/release/greltix"
fi

# Without a controlling terminal neither program has a console or a
# terminal to draw on: the screen operations act on the model alone.
detached() {
  if command -v setsid >/dev/null 2>&1; then
    setsid -w "$@"
  else
    "$@"
  fi
}

failures=0
fail() {
  echo "FAIL $1: $2" >&2
  failures=$((failures + 1))
}

# Every file of a directory with its bytes, names in lower case: Windows
# creates a missing user.mod under its folded name USER.MOD.
contents() {
  (cd "$1" && for f in *; do
    [ -e "$f" ] || continue
    printf '%s ' "$(printf '%s' "$f" | tr 'A-Z' 'a-z')"
    sha256sum <"$f" | cut -d' ' -f1
  done | sort)
}

# run_case NAME FILES ARGUMENTS...: FILES is "sample", "level-only" or "none".
run_case() {
  local name=$1 files=$2
  shift 2
  local linux_dir="$work/$name/linux" windows_dir="$work/$name/windows" dir
  mkdir -p "$linux_dir" "$windows_dir"
  for dir in "$linux_dir" "$windows_dir"; do
    case $files in
      sample) cp sample/* "$dir/" ;;
      level-only) cp sample/LEVEL1.PHD "$dir/" ;;
      none) ;;
    esac
  done
  local linux_status=0 windows_status=0
  (cd "$linux_dir" && detached "$linux_program" "$@" </dev/null >"$work/$name/linux.out" 2>"$work/$name/linux.err") ||
    linux_status=$?
  (cd "$windows_dir" && detached wine "$windows_program" "$@" </dev/null >"$work/$name/windows.out" 2>"$work/$name/windows.err") ||
    windows_status=$?
  [ "$linux_status" = 0 ] || fail "$name" "the Linux greltix ended with status $linux_status"
  [ "$windows_status" = 0 ] || fail "$name" "greltix.exe ended with status $windows_status"
  cmp -s "$work/$name/linux.out" "$work/$name/windows.out" ||
    fail "$name" "standard output differs: $(cmp "$work/$name/linux.out" "$work/$name/windows.out" 2>&1 | head -1)"
  [ "$(contents "$linux_dir")" = "$(contents "$windows_dir")" ] ||
    fail "$name" "the files afterwards differ"
  [ ! -s "$work/$name/windows.err" ] || fail "$name" "greltix.exe wrote to standard error"
  echo "ran $name: $(wc -c <"$work/$name/windows.out") bytes of output"
}

# expect_output NAME TEXT: standard output is exactly TEXT (printf format).
expect_output() {
  # shellcheck disable=SC2059
  printf "$2" >"$work/$1/expected.out"
  cmp -s "$work/$1/expected.out" "$work/$1/windows.out" || fail "$1" "standard output is not what it must be"
}

# expect_output_start NAME TEXT: standard output begins with TEXT (printf format).
expect_output_start() {
  # shellcheck disable=SC2059
  printf "$2" >"$work/$1/expected.out"
  cmp -s -n "$(wc -c <"$work/$1/expected.out")" "$work/$1/expected.out" "$work/$1/windows.out" ||
    fail "$1" "standard output does not begin as it must"
}

echo "== whole runs of greltix.exe with standard output redirected"

run_case usage none x.phd /?
expect_output usage 'Esempio: GRELTIX c:\\tomb\\data\\level1.phd /P\r\nOpzioni: /T; /P (predefinito); /S; /L; /G (per GYM.PHD)\r\nModifiche ai file data di TOMB RAIDER (.PHD)\r\n(Totale, Parziale, Sotto, Lunghi, Gym)\r\n'
[ -z "$(ls -A "$work/usage/windows")" ] || fail usage "a file was created"

run_case no-name none
expect_output no-name 'File non specificato\r\n'

run_case missing-level sample nolevel.phd /T
expect_output missing-level 'File NOLEVEL.PHD non trovato\r\n'

run_case parziale sample level1.phd
run_case totale sample level1.phd /t
run_case lunghi sample LEVEL1.PHD /L
run_case gym sample gym.phd /G
for name in parziale totale lunghi gym; do
  cmp -s sample/user.mod "$work/$name/windows/user.mod" || fail "$name" "user.mod changed"
done
cmp -s sample/LEVEL1.PHD "$work/totale/windows/LEVEL1.PHD" && fail totale "the level was not patched"

run_case missing-library level-only level1.phd /T
expect_output_start missing-library 'Ricerca di D1.org\r\n\r\nSTOP nel modulo LOSVANDE all'"'"'indirizzo '
[ -f "$work/missing-library/windows/USER.MOD" ] && [ ! -s "$work/missing-library/windows/USER.MOD" ] ||
  fail missing-library "no empty USER.MOD afterwards"

run_case missing-directory sample 'nodir\level1.phd' /T
expect_output_start missing-directory '\r\nPercorso di ricerca non trovato nel modulo LOSVANDE all'"'"'indirizzo '

if [ "$failures" -ne 0 ]; then
  echo "test-windows: $failures check(s) failed" >&2
  exit 1
fi
echo "test-windows: all checks passed"
