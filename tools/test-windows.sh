#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Cross-builds greltix.exe, greltix-lib.exe and their tests for 64-bit
# Windows (the mingw preset) and runs them under Wine:
#   - the unit tests (ctest --preset mingw), and once more the ones that need
#     a console, inside a terminal (tmux) where Wine gives the process one;
#   - whole runs of greltix.exe with standard output redirected to a file, on
#     copies of the bundled sample, compared byte for byte (standard output,
#     every file left in the directory) with the Linux greltix on the same
#     inputs, and checked against the texts they must print: from folders
#     named in Cyrillic and accented letters, on long and accented file
#     names, on drives that do not exist; and the runs whose names only
#     Windows reads in code page 437, checked against what they must print.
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
# Wine reads the Unix names of files and the arguments it is given in the
# locale's character set: in UTF-8, "Игры" on disk and on the command line
# reaches greltix.exe as the user would type it on Windows.
export LC_ALL=C.UTF-8

work=$(mktemp -d "${TMPDIR:-/tmp}/greltix-windows.XXXXXX")
tmux_socket="greltix-windows-$$"
cleanup() {
  tmux -L "$tmux_socket" kill-server 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  [ -n "${GRELTIX_KEEP_WORK:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

cmake --preset mingw </dev/null
cmake --build --preset mingw </dev/null
windows_program="$root/build/mingw/greltix.exe"
windows_lib="$root/build/mingw/greltix-lib.exe"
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
  cmake --build --preset release --target greltix greltix-lib </dev/null
  linux_program="$root/build/release/greltix"
fi
linux_lib=${GRELTIX_LINUX_LIB_BINARY:-$(dirname "$linux_program")/greltix-lib}
[ -x "$linux_lib" ] || { echo "test-windows: no Linux greltix-lib at $linux_lib" >&2; exit 1; }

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

# Every file below a directory with its bytes, as the file system spells its
# name: both programs create a missing user.mod under that spelling.
contents() {
  (cd "$1" && find . -type f | LC_ALL=C sort | while IFS= read -r f; do
    printf '%s ' "$f"
    sha256sum <"$f" | cut -d' ' -f1
  done)
}

# put_files FILES DIRECTORY: FILES is "sample", "level-only", "none", or
# "as:NAME", the sample with its level under NAME.
put_files() {
  case $1 in
    sample) cp sample/* "$2/" ;;
    level-only) cp sample/LEVEL1.PHD "$2/" ;;
    none) ;;
    as:*) cp sample/user.mod "$2/" && cp sample/LEVEL1.PHD "$2/${1#as:}" ;;
  esac
}

# run_program PROGRAM... : runs in $run_dir, output to $run_out, status to $run_status.
run_program() {
  run_status=0
  (cd "$run_dir" && detached "$@" </dev/null >"$run_out" 2>"$run_err") || run_status=$?
}

# run_case NAME FILES [--in FOLDER] ARGUMENTS...: both programs, each in a
# directory of its own (in FOLDER below it, with the files), compared.
run_case() {
  local name=$1 files=$2 folder=.
  shift 2
  if [ "${1:-}" = --in ]; then
    folder=$2
    shift 2
  fi
  local side
  for side in linux windows; do
    mkdir -p "$work/$name/$side/$folder"
    put_files "$files" "$work/$name/$side/$folder"
    run_dir="$work/$name/$side/$folder" run_out="$work/$name/$side.out" run_err="$work/$name/$side.err"
    if [ "$side" = linux ]; then run_program "$linux_program" "$@"; else run_program wine "$windows_program" "$@"; fi
    [ "$run_status" = 0 ] || fail "$name" "the $side program ended with status $run_status"
  done
  cmp -s "$work/$name/linux.out" "$work/$name/windows.out" ||
    fail "$name" "standard output differs: $(cmp "$work/$name/linux.out" "$work/$name/windows.out" 2>&1 | head -1)"
  [ "$(contents "$work/$name/linux")" = "$(contents "$work/$name/windows")" ] ||
    fail "$name" "the files afterwards differ"
  [ ! -s "$work/$name/windows.err" ] || fail "$name" "greltix.exe wrote to standard error"
  echo "ran $name: $(wc -c <"$work/$name/windows.out") bytes of output"
}

# run_windows NAME FILES ARGUMENTS...: greltix.exe alone, for names that
# Windows hands over in code page 437 and Linux as the bytes typed.
run_windows() {
  local name=$1 files=$2
  shift 2
  mkdir -p "$work/$name/windows"
  put_files "$files" "$work/$name/windows"
  run_dir="$work/$name/windows" run_out="$work/$name/windows.out" run_err="$work/$name/windows.err"
  run_program wine "$windows_program" "$@"
  [ "$run_status" = 0 ] || fail "$name" "greltix.exe ended with status $run_status"
  [ ! -s "$work/$name/windows.err" ] || fail "$name" "greltix.exe wrote to standard error"
  echo "ran $name on Windows: $(wc -c <"$work/$name/windows.out") bytes of output"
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
[ -f "$work/missing-library/windows/user.mod" ] && [ ! -s "$work/missing-library/windows/user.mod" ] ||
  fail missing-library "no empty user.mod afterwards"

run_case missing-directory sample 'nodir\level1.phd' /T
expect_output_start missing-directory '\r\nPercorso di ricerca non trovato nel modulo LOSVANDE all'"'"'indirizzo '

echo "== folders and names as Windows users have them"

# The current directory is carried as the host spells it, whatever code
# page 437 can hold: these runs are the Totale run, from other folders.
run_case cyrillic-folder sample --in 'Игры' level1.phd /T
run_case accented-folder sample --in 'Università' LEVEL1.PHD /t
for name in cyrillic-folder accented-folder; do
  cmp -s "$work/totale/windows.out" "$work/$name/windows.out" || fail "$name" "not the output of the Totale run"
done
[ -f "$work/cyrillic-folder/windows/Игры/LEVEL1.PHD" ] &&
  cmp -s "$work/totale/windows/LEVEL1.PHD" "$work/cyrillic-folder/windows/Игры/LEVEL1.PHD" ||
  fail cyrillic-folder "the level is not patched as in the Totale run"

# Long names are found by their 8.3 fold, whatever short names the volume keeps.
run_case long-name as:level1_backup.phd level1_backup.phd /T
run_case long-name-by-fold as:level1_backup.phd LEVEL1_B.PHD /T
run_case accented-name as:città.phd città.phd /T
for name in long-name long-name-by-fold accented-name; do
  cmp -s "$work/totale/windows.out" "$work/$name/windows.out" || fail "$name" "not the output of the Totale run"
done
cmp -s "$work/totale/windows/LEVEL1.PHD" "$work/long-name/windows/level1_backup.phd" ||
  fail long-name "the level is not patched as in the Totale run"
[ ! -e "$work/long-name-by-fold/windows/LEVEL1_B.PHD" ] || fail long-name-by-fold "a file LEVEL1_B.PHD was made"

# A drive that does not exist, after which the path starts at the root or not.
for drive in q Q; do
  [ ! -e "$WINEPREFIX/dosdevices/$drive:" ] || fail missing-drive "Wine has a drive $drive:, the runs need one it lacks"
done
run_case missing-drive sample 'Q:\x.phd'
run_case missing-drive-relative sample 'q:level1.phd' /T
for name in missing-drive missing-drive-relative; do
  expect_output_start "$name" '\r\nPeriferica non disponibile nel modulo LOSVANDE all'"'"'indirizzo '
done

# What Windows alone hands over in code page 437: the name shows as DOS
# showed it, and a character that code page cannot hold is a bad name.
run_windows accented-name-missing sample città.phd /T
expect_output accented-name-missing 'File CITT\205.PHD non trovato\r\n'
run_windows cyrillic-name as:Игры.phd 'Игры.phd' /T
expect_output_start cyrillic-name '\r\nNome del file errato nel modulo LOSVANDE all'"'"'indirizzo '
cmp -s sample/LEVEL1.PHD "$work/cyrillic-name/windows/Игры.phd" || fail cyrillic-name "the level changed"

echo "== whole runs of greltix-lib.exe, compared with the Linux greltix-lib"

# An image for add-texture --image: an entry of the sample as the Linux tool
# exports it with the level's palette.
mkdir -p "$work/fixture"
cp sample/* "$work/fixture/"
(cd "$work/fixture" && "$linux_lib" export-entry user.mod D6.mod d6.png --level LEVEL1.PHD </dev/null >/dev/null)
# Colours for add-colour --colours, in both of its forms and with a comment.
printf '# two colours\r\n63 0 31\r\n#FF8000\r\n' >"$work/fixture/colours.txt"
# A level the Linux greltix applied Totale to, for derive, revert and the
# changes applied already; and a page exported from the sample, for derive --page.
mkdir -p "$work/fixture/patch"
cp sample/LEVEL1.PHD sample/user.mod "$work/fixture/patch/"
(cd "$work/fixture/patch" && detached "$linux_program" LEVEL1.PHD /T </dev/null >/dev/null)
cp "$work/fixture/patch/LEVEL1.PHD" "$work/fixture/PATCHED.PHD"
(cd "$work/fixture" && "$linux_lib" export LEVEL1.PHD --page 2 page2.png </dev/null >/dev/null)

# lib_files FILES DIRECTORY: "sample", "sample+image" (with d6.png),
# "sample+patched" (with PATCHED.PHD and page2.png), "level-only", or
# "as:NAME", the sample with its level under NAME.
lib_files() {
  case $1 in
    sample) cp sample/* "$2/" ;;
    sample+image) cp sample/* "$work/fixture/d6.png" "$work/fixture/colours.txt" "$2/" ;;
    sample+patched) cp sample/* "$work/fixture/PATCHED.PHD" "$work/fixture/page2.png" "$2/" ;;
    level-only) cp sample/LEVEL1.PHD "$2/" ;;
    as:*) cp sample/user.mod "$2/" && cp sample/LEVEL1.PHD "$2/${1#as:}" ;;
  esac
}

lib_seconds=0
# lib_case NAME FILES STATUS [--in FOLDER] [--any-message] ARGUMENTS...: both
# tools, each in a directory of its own (in FOLDER below it), must end with
# STATUS and print and leave the same bytes. --any-message: a refusal whose
# reason each system finds its own way (one file under two names on Windows,
# one 8.3 fold on Linux); standard error must then only be there on both.
lib_case() {
  local name=$1 files=$2 status=$3 folder=. compare_err=yes
  shift 3
  if [ "${1:-}" = --in ]; then
    folder=$2
    shift 2
  fi
  if [ "${1:-}" = --any-message ]; then
    compare_err=no
    shift
  fi
  local side dir started
  for side in linux windows; do
    dir="$work/lib-$name/$side/$folder"
    mkdir -p "$dir"
    lib_files "$files" "$dir"
    run_dir="$dir" run_out="$work/lib-$name/$side.out" run_err="$work/lib-$name/$side.err"
    started=$(date +%s%N)
    if [ "$side" = linux ]; then run_program "$linux_lib" "$@"; else run_program wine "$windows_lib" "$@"; fi
    [ "$side" = linux ] || lib_seconds=$((lib_seconds + $(date +%s%N) - started))
    [ "$run_status" = "$status" ] || fail "lib-$name" "the $side tool ended with status $run_status, not $status"
  done
  cmp -s "$work/lib-$name/linux.out" "$work/lib-$name/windows.out" ||
    fail "lib-$name" "standard output differs: $(cmp "$work/lib-$name/linux.out" "$work/lib-$name/windows.out" 2>&1 | head -1)"
  if [ "$compare_err" = yes ]; then
    cmp -s "$work/lib-$name/linux.err" "$work/lib-$name/windows.err" ||
      fail "lib-$name" "standard error differs:"$'\n'"$(diff "$work/lib-$name/linux.err" "$work/lib-$name/windows.err" | head -6)"
  else
    [ -s "$work/lib-$name/linux.err" ] && [ -s "$work/lib-$name/windows.err" ] ||
      fail "lib-$name" "no message on standard error"
  fi
  [ "$(contents "$work/lib-$name/linux")" = "$(contents "$work/lib-$name/windows")" ] ||
    fail "lib-$name" "the files afterwards differ:"$'\n'"$(diff <(contents "$work/lib-$name/linux") <(contents "$work/lib-$name/windows") | head -6)"
  echo "ran lib-$name: status $status, $(wc -c <"$work/lib-$name/windows.out") bytes of output, $(wc -c <"$work/lib-$name/windows.err") of messages"
}

# One line per command line.
#        name                 files         status arguments
lib_case version              sample        0      --version
lib_case help                 sample        0      --help
lib_case list                 sample        0      list
lib_case info                 sample        0      info LEVEL1.PHD
lib_case info-json            sample        0      info --json gym.phd
lib_case info-foreign         sample        1      info --json user.mod
lib_case list-by-fold         sample        0      list USER.MOD
lib_case check                sample        0      check
lib_case check-parziale       sample        0      check user.mod /P
lib_case check-missing        level-only    1      check /T
lib_case preview              sample        0      preview level1.phd /T
lib_case preview-save         sample        0      preview LEVEL1.PHD /S --save try.phd
lib_case preview-json         sample        0      preview level1.phd /T --json
lib_case preview-pictures     sample        0      preview LEVEL1.PHD /P --pictures pics
lib_case check-level          sample        0      check user.mod /T --level LEVEL1.PHD
lib_case add-texture-from     sample        0      add-texture user.mod X1.org --from LEVEL1.PHD --page 0 --x 64 --y 32 --width 16 --height 8
lib_case add-texture-new-lib  level-only    0      add-texture new.mod D9.org --from LEVEL1.PHD --page 0 --x 0 --y 0 --width 8 --height 8
lib_case add-texture-image    sample+image  0      add-texture user.mod D6.mod --replace --image d6.png --level LEVEL1.PHD
lib_case add-texture-like     sample+image  0      add-texture user.mod D6.mod --replace --image d6.png --level LEVEL1.PHD --palette 540969 --like D6.org
lib_case add-colour           sample        0      add-colour user.mod color3.org --from LEVEL1.PHD --position 541065 --count 48
lib_case add-colour-bytes     sample        0      add-colour user.mod color3.mod --bytes GYM.PHD --force
lib_case add-colour-index     sample        0      add-colour user.mod color3.org --from LEVEL1.PHD --palette-index 40 --count 16
lib_case add-colour-text      sample+image  0      add-colour user.mod color9.mod --colours colours.txt --force
lib_case add-colour-png       sample+image  0      add-colour user.mod color9.org --colours d6.png --palette-index 200 --count 8
lib_case export               sample        0      export LEVEL1.PHD --page 0 page0.png
lib_case export-at           sample        0      export LEVEL1.PHD --page 3 page3.png --palette 540969
lib_case export-page1         sample        0      export LEVEL1.PHD --page 1 page1.png
lib_case export-entry         sample        0      export-entry user.mod D6.mod d6.png --level LEVEL1.PHD
lib_case export-entry-grey    sample        0      export-entry user.mod D6.org d6.png
lib_case export-to-stdout     sample        0      export LEVEL1.PHD --page 0 -
lib_case entry-to-stdout      sample        0      export-entry user.mod D6.mod - --level LEVEL1.PHD
lib_case copy-to-stdout       sample        0      preview LEVEL1.PHD /S --save -
lib_case end-of-options       sample        0      export LEVEL1.PHD --page 0 -- --odd.png
lib_case textures             sample        0      textures LEVEL1.PHD
lib_case textures-json        sample        0      textures level1.phd --json
lib_case textures-page        sample        0      textures GYM.PHD --page 1
lib_case textures-foreign     sample        1      textures user.mod
lib_case export-textures      sample        0      export LEVEL1.PHD --page 3 page3.png --textures outline3.png
lib_case export-entry-holes   sample        0      export-entry user.mod R5.org r5.png --level LEVEL1.PHD
lib_case add-texture-object   sample        0      add-texture user.mod X2.org --from LEVEL1.PHD --object-texture 23 --force
lib_case refuse-same-file     sample        2      export LEVEL1.PHD --page 0 ./LEVEL1.PHD
lib_case refuse-other-case    sample        2      --any-message export-entry user.mod D6.mod USER.MOD
lib_case refuse-library       sample        2      export LEVEL1.PHD --page 0 user.mod
lib_case missing-level        sample        1      preview nolevel.phd /T
lib_case missing-directory    sample        1      export LEVEL1.PHD --page 0 nodir/x.png
lib_case unknown-command      sample        2      frobnicate
lib_case accented-level       as:città.phd  0      preview città.phd /T
lib_case cyrillic-image       sample        0      export LEVEL1.PHD --page 2 'Игры.png'
lib_case cyrillic-folder      sample        0      --in 'Игры' export-entry user.mod D6.mod d6.png --level LEVEL1.PHD
lib_case accented-folder      sample        0      --in 'Università' preview LEVEL1.PHD /T
lib_case sets                 sample        0      sets
lib_case sets-json            sample        0      sets /L --json
lib_case init                 level-only    0      init new.mod /P --level LEVEL1.PHD
lib_case init-nothing         sample        0      init user.mod /L --level LEVEL1.PHD
lib_case remove               sample        0      remove user.mod D1.org color1.mod
lib_case rename               sample        0      rename user.mod D1.org X1.org
lib_case rename-shadowed      sample        1      rename user.mod D1.org D2.org
lib_case derive               sample+patched 0     derive LEVEL1.PHD PATCHED.PHD /T -o made.mod
lib_case derive-page          sample+patched 0     derive LEVEL1.PHD --page 2 page2.png /P -o made.mod
lib_case derive-lunghi        sample+patched 1     derive LEVEL1.PHD PATCHED.PHD /L -o made.mod
lib_case revert               sample+patched 0     revert PATCHED.PHD /T -o back.phd
lib_case revert-unpatched     sample        1      revert LEVEL1.PHD /P -o back.phd
lib_case applied-already      sample+patched 0     preview PATCHED.PHD /T --json
lib_case check-applied        sample+patched 0     check /P --level PATCHED.PHD
lib_case image-without-level  sample+image  2      add-texture user.mod D6.mod --replace --image d6.png
lib_case swapped-arguments    sample        2      add-texture D4.org user.mod --from LEVEL1.PHD --page 0 --x 0 --y 0 --width 8 --height 8
lib_case from-an-image        sample+image  2      add-texture user.mod X1.org --from d6.png --page 0 --x 0 --y 0 --width 8 --height 8
for name in export export-entry cyrillic-image cyrillic-folder end-of-options export-textures export-entry-holes; do
  [ -n "$(find "$work/lib-$name/windows" -name '*.png')" ] || fail "lib-$name" "no image was written"
done
# Standard output carries the image and the copy byte for byte: no line end is translated.
for name in export-to-stdout entry-to-stdout; do
  [ "$(head -c 8 "$work/lib-$name/windows.out" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
    fail "lib-$name" "standard output does not begin as a PNG file"
done
cmp -s "$work/lib-copy-to-stdout/windows.out" "$work/lib-preview-save/windows/try.phd" ||
  fail lib-copy-to-stdout "standard output is not the copy that --save try.phd writes"
cmp -s sample/user.mod "$work/lib-add-texture-from/windows/user.mod" && fail lib-add-texture-from "the entry was not added"
cmp -s sample/user.mod "$work/lib-add-texture-object/windows/user.mod" && fail lib-add-texture-object "the entry was not added"
[ -f "$work/lib-export-textures/windows/outline3.png" ] || fail lib-export-textures "no outline picture was written"
cmp -s sample/LEVEL1.PHD "$work/lib-revert/windows/back.phd" || fail lib-revert "the revert is not the sample level"
[ -f "$work/lib-derive/windows/made.mod" ] || fail lib-derive "no library was made"

# JSON names a file in a folder as Windows spells it: the backslash is "\\"
# in the document (Linux spells the folder with "/", so this is Windows' alone).
mkdir -p "$work/lib-json-folder/windows/data"
cp sample/LEVEL1.PHD sample/user.mod "$work/lib-json-folder/windows/data/"
(cd "$work/lib-json-folder/windows" && detached wine "$windows_lib" info --json 'data\LEVEL1.PHD' </dev/null \
  >"$work/lib-json-folder/windows.out" 2>"$work/lib-json-folder/windows.err") ||
  fail lib-json-folder "greltix-lib.exe info --json ended with status $?"
grep -q '^{"file":"data\\\\LEVEL1.PHD","fileHex":null,' "$work/lib-json-folder/windows.out" ||
  fail lib-json-folder "the folder's backslash is not \\\\ in the JSON: $(head -c 80 "$work/lib-json-folder/windows.out")"
echo "ran lib-json-folder on Windows: $(head -c 44 "$work/lib-json-folder/windows.out")"
echo "greltix-lib.exe under Wine: $((lib_seconds / 1000000)) ms for the runs"

echo "== fifty edits of one library at once by greltix-lib.exe"

# 15 colour entries added, 15 replaced and 15 renamed, 5 texture entries
# added, each by a greltix-lib.exe of its own, all at once: each edit is in
# the library afterwards, whole, or says it was not made (status 1).
edits="$work/lib-fifty"
mkdir -p "$edits/runs"
cp sample/LEVEL1.PHD "$edits/"
printf '1 2 3\n' >"$edits/old.txt"
for i in $(seq -w 1 15); do
  (cd "$edits" && "$linux_lib" add-colour user.mod "r$i.mod" --colours old.txt --force </dev/null >/dev/null 2>&1 &&
    "$linux_lib" add-colour user.mod "n$i.mod" --colours old.txt --force </dev/null >/dev/null 2>&1) ||
    fail lib-fifty "the library to edit could not be made"
  printf '%d 40 63\n' "$((10#$i))" >"$edits/a$i.txt"
  printf '%d 41 62\n#000000\n' "$((10#$i))" >"$edits/r$i.txt"
done
# edit_line NAME ARGUMENTS...: one edit, run in the background.
edit_line() {
  local name=$1
  shift
  (
    cd "$edits" || exit 1
    status=0
    detached wine "$windows_lib" "$@" </dev/null >"runs/$name.out" 2>"runs/$name.err" || status=$?
    echo "$status" >"runs/$name.status"
  ) &
}
for i in $(seq -w 1 15); do
  edit_line "a$i" add-colour user.mod "a$i.mod" --colours "a$i.txt" --force
  edit_line "r$i" add-colour user.mod "r$i.mod" --replace --colours "r$i.txt" --force
  edit_line "n$i" rename user.mod "n$i.mod" "m$i.mod"
done
for i in 1 2 3 4 5; do
  edit_line "t$i" add-texture user.mod "t$i.org" --from LEVEL1.PHD --page 0 --x $((16 * i)) --y 32 --width 8 --height 4 --force
done
wait
(cd "$edits" && "$linux_lib" list user.mod </dev/null >runs/list.out 2>&1) || fail lib-fifty "the library does not list"
# entry_line NAME: the line list prints for the entry, or nothing.
entry_line() { grep -E "^ +[0-9]+  $1 " "$edits/runs/list.out" || true; }
# entry_bytes NAME COUNT: the entry's data bytes, in decimal.
entry_bytes() {
  local position
  position=$(entry_line "$1" | awk '{print $1}')
  tail -c +$((position + 18)) "$edits/user.mod" | head -c "$2" | od -An -tu1 | tr -s ' ' | sed 's/^ //; s/ $//'
}
made=0
not_made=0
expected_entries=30
[ "$(find "$edits/runs" -name '*.status' | wc -l)" = 50 ] || fail lib-fifty "not every edit ended with a status"
for run in "$edits"/runs/*.status; do
  name=$(basename "$run" .status)
  status=$(cat "$run")
  case $name in
    a*) entry="${name}.mod" want="$((10#${name#a})) 40 63" ;;
    r*) entry="${name}.mod" want="$((10#${name#r})) 41 62 0 0 0" ;;
    n*) entry="m${name#n}.mod" want="1 2 3" ;;
    t*) entry="${name}.org" want="" ;;
  esac
  if [ "$status" = 0 ]; then
    made=$((made + 1))
    case $name in a* | t*) expected_entries=$((expected_entries + 1)) ;; esac
    if [ -z "$(entry_line "$entry")" ]; then
      fail lib-fifty "$name said it was made, and $entry is not in the library"
    elif [ -n "$want" ] && [ "$(entry_bytes "$entry" "$(echo "$want" | wc -w)")" != "$want" ]; then
      fail lib-fifty "$name said it was made, and $entry holds $(entry_bytes "$entry" "$(echo "$want" | wc -w)")"
    fi
    case $name in n*) [ -z "$(entry_line "$name.mod")" ] || fail lib-fifty "$name.mod is still there" ;; esac
  elif [ "$status" = 1 ] && grep -q 'another command is changing it' "$edits/runs/$name.err"; then
    not_made=$((not_made + 1))
    case $name in
      a* | t*) [ -z "$(entry_line "$entry")" ] || fail lib-fifty "$name said it was not made, and $entry is there" ;;
      r*) [ "$(entry_bytes "$entry" 3)" = "1 2 3" ] || fail lib-fifty "$name said it was not made, and $entry changed" ;;
      n*) [ -n "$(entry_line "$name.mod")" ] || fail lib-fifty "$name said it was not made, and $name.mod is gone" ;;
    esac
  else
    fail lib-fifty "$name ended with status $status: $(head -c 300 "$edits/runs/$name.err")"
  fi
done
head -1 "$edits/runs/list.out" | grep -q "^user.mod: $expected_entries entries in $(wc -c <"$edits/user.mod") bytes\$" ||
  fail lib-fifty "the library is not the $expected_entries entries the edits made: $(head -1 "$edits/runs/list.out")"
grep -q '^no warnings$' "$edits/runs/list.out" || fail lib-fifty "the library lists with warnings"
[ -z "$(find "$edits" -maxdepth 1 -name '.*' -type f)" ] ||
  fail lib-fifty "left beside the library: $(find "$edits" -maxdepth 1 -name '.*' -type f)"
echo "ran lib-fifty: $made of 50 edits made, $not_made said they were not made"

echo "== greltix-lib.exe studio under Wine, compared with the Linux studio"
# Each side serves its own copy of the sample (in a folder named in Cyrillic
# letters) until Ctrl-C; the same requests must get the same answers.
command -v curl >/dev/null || { echo "test-windows: curl is missing" >&2; exit 1; }
studio_dir="$work/studio"
declare -A studio_pid studio_port studio_token
for side in linux windows; do
  mkdir -p "$studio_dir/$side/Игры"
  cp sample/* "$studio_dir/$side/Игры/"
  if [ "$side" = linux ]; then
    (cd "$studio_dir/$side" && exec "$linux_lib" studio 'Игры' --no-open </dev/null >"$studio_dir/$side.out" 2>&1) &
  else
    (cd "$studio_dir/$side" && exec wine "$windows_lib" studio 'Игры' --no-open </dev/null >"$studio_dir/$side.out" 2>&1) &
  fi
  studio_pid[$side]=$!
done
for side in linux windows; do
  for _ in $(seq 1 200); do
    grep -q 'token=' "$studio_dir/$side.out" 2>/dev/null && break
    sleep 0.1
  done
  address=$(grep -o 'http://127\.0\.0\.1:[0-9]*/?token=[0-9a-f]*' "$studio_dir/$side.out" || true)
  [ -n "$address" ] || { fail studio "the $side studio printed no address: $(head -c 300 "$studio_dir/$side.out")"; continue; }
  studio_port[$side]=$(sed 's,.*:\([0-9]*\)/.*,\1,' <<<"$address")
  studio_token[$side]=${address##*=}
done
# studio_request NAME CURL-ARGUMENTS... (PORT and TOKEN stand for each side's):
# the status, the media type, the security headers and the body, compared
# (the port a JSON answer names taken for PORT).
studio_request() {
  local name=$1 side
  shift
  for side in linux windows; do
    [ -n "${studio_port[$side]:-}" ] || return 0
    local words=() word
    for word in "$@"; do
      word=${word//PORT/${studio_port[$side]}}
      words+=("${word//TOKEN/${studio_token[$side]}}")
    done
    curl -s -o "$studio_dir/$name.$side.body" -D "$studio_dir/$name.$side.head" "${words[@]}" ||
      fail "studio-$name" "the $side studio did not answer"
    grep -i -E '^(HTTP/|content-type:|content-security-policy:|x-content-type-options:|set-cookie:|location:)' \
      "$studio_dir/$name.$side.head" | tr -d '\r' | sed 's/token=[0-9a-f]*/token=TOKEN/; s/greltix-studio=[0-9a-f]*/greltix-studio=TOKEN/' \
      >"$studio_dir/$name.$side.kept"
    # A JSON answer may name the side's own port.
    if grep -q -i '^content-type: application/json' "$studio_dir/$name.$side.kept"; then
      sed -i "s/:${studio_port[$side]}/:PORT/g" "$studio_dir/$name.$side.body"
    fi
  done
  cmp -s "$studio_dir/$name.linux.kept" "$studio_dir/$name.windows.kept" ||
    fail "studio-$name" "the headers differ:"$'\n'"$(diff "$studio_dir/$name.linux.kept" "$studio_dir/$name.windows.kept" | head -6)"
  cmp -s "$studio_dir/$name.linux.body" "$studio_dir/$name.windows.body" ||
    fail "studio-$name" "the answers differ: $(cmp "$studio_dir/$name.linux.body" "$studio_dir/$name.windows.body" 2>&1 | head -1)"
  echo "ran studio-$name: $(head -1 "$studio_dir/$name.windows.kept"), $(wc -c <"$studio_dir/$name.windows.body") bytes"
}
host='Host: 127.0.0.1:PORT'
token='X-Greltix-Token: TOKEN'
origin='Origin: http://127.0.0.1:PORT'
upload="$studio_dir/upload"
mkdir -p "$upload"
printf '{"kind": "image", "level": "LEVEL1.PHD"}' >"$upload/image.json"
printf '{"kind": "level"}' >"$upload/level.json"
(cd "$upload" && "$linux_lib" export "$root/sample/LEVEL1.PHD" --page 1 page1.png </dev/null >/dev/null)
head -c 200 "$upload/page1.png" >"$upload/damaged.png"
studio_request token-trade     -H "$host" 'http://127.0.0.1:PORT/?token=TOKEN'
studio_request page            -H "$host" -H 'Cookie: greltix-studio=TOKEN' 'http://127.0.0.1:PORT/studio.js'
studio_request folder          -H "$host" -H "$token" 'http://127.0.0.1:PORT/api/folder'
studio_request level           -H "$host" -H "$token" 'http://127.0.0.1:PORT/api/level?name=level1.phd'
studio_request page-image      -H "$host" -H "$token" 'http://127.0.0.1:PORT/api/page.png?level=LEVEL1.PHD&page=1'
studio_request texture         -H "$host" -H "$token" 'http://127.0.0.1:PORT/api/texture?level=LEVEL1.PHD&kind=object&index=3'
studio_request sprite          -H "$host" -H "$token" 'http://127.0.0.1:PORT/api/texture?level=LEVEL1.PHD&kind=sprite&index=0'
studio_request library         -H "$host" -H "$token" 'http://127.0.0.1:PORT/api/library?name=USER.MOD'
studio_request rooms           -H "$host" -H "$token" 'http://127.0.0.1:PORT/api/rooms?level=LEVEL1.PHD&texture=3'
studio_request rooms-after-run -H "$host" -H "$token" 'http://127.0.0.1:PORT/api/rooms?level=LEVEL1.PHD&texture=3&set=/P&library=user.mod'
studio_request no-token        -H "$host" 'http://127.0.0.1:PORT/api/folder'
studio_request wrong-host      -H 'Host: evil.example:PORT' -H "$token" 'http://127.0.0.1:PORT/api/folder'
studio_request traversal       -H "$host" -H "$token" 'http://127.0.0.1:PORT/api/level?name=..%5CLEVEL1.PHD'
studio_request drive           -H "$host" -H "$token" 'http://127.0.0.1:PORT/api/level?name=C%3A%5CWindows%5Cwin.ini'
studio_request double-encoded  -H "$host" -H "$token" 'http://127.0.0.1:PORT/api/level?name=%252e%252e%255cLEVEL1.PHD'
studio_request cross-origin    -H "$host" -H "$token" -H 'Origin: http://evil.example' \
  -F "request=<$upload/level.json" -F "file=@$root/sample/GYM.PHD" 'http://127.0.0.1:PORT/api/check-upload'
studio_request check-image     -H "$host" -H "$token" -H "$origin" \
  -F "request=<$upload/image.json" -F "file=@$upload/page1.png" 'http://127.0.0.1:PORT/api/check-upload'
studio_request check-damaged   -H "$host" -H "$token" -H "$origin" \
  -F "request=<$upload/image.json" -F "file=@$upload/damaged.png" 'http://127.0.0.1:PORT/api/check-upload'
studio_request check-level     -H "$host" -H "$token" -H "$origin" \
  -F "request=<$upload/level.json" -F "file=@$root/sample/GYM.PHD" 'http://127.0.0.1:PORT/api/check-upload'
# The actions: each side edits its own copy of the sample in the same order, so the answers agree.
json='Content-Type: application/json'
printf '{"library": "USER.MOD", "name": "D1.org", "level": "LEVEL1.PHD", "objectTexture": 24, "replace": true, "dryRun": true}' >"$upload/cut-dry.json"
printf '{"library": "USER.MOD", "name": "D1.org", "level": "LEVEL1.PHD", "objectTexture": 24, "replace": true}' >"$upload/cut.json"
printf '{"library": "USER.MOD", "name": "D2.org", "level": "LEVEL1.PHD", "objectTexture": 24, "replace": true}' >"$upload/cut-objection.json"
printf '{"library": "USER.MOD", "name": "D1.mod", "level": "LEVEL1.PHD", "replace": true, "dryRun": true}' >"$upload/paint.json"
printf '{"library": "USER.MOD", "oldName": "D7.mod", "newName": "D7B.mod"}' >"$upload/rename.json"
printf '{"library": "USER.MOD", "name": "D7B.mod"}' >"$upload/remove.json"
printf '{"library": "../USER.MOD", "name": "D1.org", "level": "LEVEL1.PHD", "objectTexture": 24}' >"$upload/cut-outside.json"
(cd "$upload" && "$linux_lib" export "$root/sample/LEVEL1.PHD" --object-texture 24 texture24.png </dev/null >/dev/null)
studio_request sets            -H "$host" -H "$token" 'http://127.0.0.1:PORT/api/sets'
studio_request coverage        -H "$host" -H "$token" 'http://127.0.0.1:PORT/api/coverage?level=LEVEL1.PHD&library=USER.MOD&set=%2FT&index=0'
studio_request places          -H "$host" -H "$token" 'http://127.0.0.1:PORT/api/places?level=LEVEL1.PHD&index=0'
studio_request download-page   -H "$host" -H "$token" 'http://127.0.0.1:PORT/api/download/page.png?level=LEVEL1.PHD&page=1'
studio_request download-texture -H "$host" -H "$token" 'http://127.0.0.1:PORT/api/download/texture.png?level=LEVEL1.PHD&index=3'
studio_request download-entry  -H "$host" -H "$token" 'http://127.0.0.1:PORT/api/download/entry.png?library=USER.MOD&name=D1.mod&level=LEVEL1.PHD'
studio_request cut-dry-run     -H "$host" -H "$token" -H "$origin" -H "$json" --data-binary "@$upload/cut-dry.json" 'http://127.0.0.1:PORT/api/cut-texture'
studio_request cut-objection   -H "$host" -H "$token" -H "$origin" -H "$json" --data-binary "@$upload/cut-objection.json" 'http://127.0.0.1:PORT/api/cut-texture'
studio_request cut             -H "$host" -H "$token" -H "$origin" -H "$json" --data-binary "@$upload/cut.json" 'http://127.0.0.1:PORT/api/cut-texture'
studio_request cut-outside     -H "$host" -H "$token" -H "$origin" -H "$json" --data-binary "@$upload/cut-outside.json" 'http://127.0.0.1:PORT/api/cut-texture'
studio_request paint-dry-run   -H "$host" -H "$token" -H "$origin" \
  -F "request=<$upload/paint.json;type=application/json" -F "image=@$upload/texture24.png;type=image/png" 'http://127.0.0.1:PORT/api/paint-texture'
studio_request paint-damaged   -H "$host" -H "$token" -H "$origin" \
  -F "request=<$upload/paint.json;type=application/json" -F "image=@$upload/damaged.png;type=image/png" 'http://127.0.0.1:PORT/api/paint-texture'
studio_request rename          -H "$host" -H "$token" -H "$origin" -H "$json" --data-binary "@$upload/rename.json" 'http://127.0.0.1:PORT/api/rename-entry'
studio_request remove          -H "$host" -H "$token" -H "$origin" -H "$json" --data-binary "@$upload/remove.json" 'http://127.0.0.1:PORT/api/remove-entry'
studio_request library-edited  -H "$host" -H "$token" 'http://127.0.0.1:PORT/api/library?name=USER.MOD'
cmp -s "$studio_dir/linux/Игры/user.mod" "$studio_dir/windows/Игры/user.mod" ||
  fail studio-edits "the libraries the two studios edited differ"
# Ctrl-C ends both cleanly.
for side in linux windows; do
  kill -INT "${studio_pid[$side]}" 2>/dev/null || true
  status=0
  wait "${studio_pid[$side]}" || status=$?
  [ "$status" = 0 ] || fail studio "the $side studio ended with status $status on Ctrl-C"
  grep -q '^greltix-lib studio: stopped$' "$studio_dir/$side.out" ||
    fail studio "the $side studio did not say it stopped: $(tail -c 200 "$studio_dir/$side.out")"
done
echo "greltix-lib.exe studio under Wine: $(head -1 "$studio_dir/windows.out")"

if [ "$failures" -ne 0 ]; then
  echo "test-windows: $failures check(s) failed" >&2
  exit 1
fi
echo "test-windows: all checks passed"
