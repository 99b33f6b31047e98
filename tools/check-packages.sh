#!/usr/bin/env bash
# Checks the packages tools/package.sh made in build/packages/:
#   - each holds exactly the files it must, the README and the sample as in
#     the repository, the programs stripped;
#   - the Linux programs need no library but the C library's, and the .deb
#     says so and carries the very programs of the .tar.gz;
#   - the .exe programs need no DLL but Windows' own;
#   - unpacked in a clean directory, the programs run on a copy of the
#     sample: greltix LEVEL1.PHD /T with its output redirected, greltix-lib
#     list and --version on Linux; greltix.exe under Wine, whose output and
#     files afterwards must be byte for byte those of the Linux run, and
#     greltix-lib.exe list (the Linux tool's listing) and --version.
# Installs nothing: needs tar, unzip, dpkg-deb, binutils, MinGW-w64's
# objdump and wine.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
packages="$root/build/packages"

export WINEPREFIX="$root/build/mingw/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8

work=$(mktemp -d "${TMPDIR:-/tmp}/greltix-packages.XXXXXX")
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

failures=0
fail() {
  echo "FAIL $1: $2" >&2
  failures=$((failures + 1))
}

version=$(sed -n 's/^project(greltix VERSION \([0-9][0-9.]*\) .*/\1/p' CMakeLists.txt)
tarball="$packages/greltix-$version-linux-x86_64.tar.gz"
deb="$packages/greltix_${version}_amd64.deb"
zipfile="$packages/greltix-$version-windows-x64.zip"
for package in "$tarball" "$deb" "$zipfile"; do
  [ -f "$package" ] || { echo "check-packages: $package is missing (tools/package.sh makes it)" >&2; exit 1; }
done
[ "$(ls "$packages" | wc -l)" = 3 ] || fail packages "build/packages holds more than the three packages: $(ls "$packages" | tr '\n' ' ')"

# expect_list NAME ACTUAL EXPECTED...: the sorted file list is exactly EXPECTED.
expect_list() {
  local name=$1 actual=$2
  shift 2
  local expected
  expected=$(printf '%s\n' "$@" | LC_ALL=C sort)
  [ "$(LC_ALL=C sort <<<"$actual")" = "$expected" ] ||
    fail "$name" "the files are not the expected ones:"$'\n'"$(diff <(echo "$expected") <(LC_ALL=C sort <<<"$actual") || true)"
}

# same_as_repository NAME DIRECTORY: the README and the sample as in the repository.
same_as_repository() {
  for file in README.md sample/GYM.PHD sample/LEVEL1.PHD sample/user.mod; do
    cmp -s "$file" "$2/$file" || fail "$1" "$file is not the repository's"
  done
}

echo "== contents"
linux_dir=greltix-$version-linux-x86_64
expect_list tar.gz "$(tar -tzf "$tarball" | sed 's,/$,,')" \
  "$linux_dir" "$linux_dir/greltix" "$linux_dir/greltix-lib" "$linux_dir/README.md" \
  "$linux_dir/sample" "$linux_dir/sample/GYM.PHD" "$linux_dir/sample/LEVEL1.PHD" "$linux_dir/sample/user.mod"
mkdir -p "$work/tar"
tar -C "$work/tar" -xzf "$tarball"
linux="$work/tar/$linux_dir"
same_as_repository tar.gz "$linux"

windows_dir=greltix-$version-windows-x64
expect_list zip "$(unzip -Z1 "$zipfile" | sed 's,/$,,')" \
  "$windows_dir" "$windows_dir/greltix.exe" "$windows_dir/greltix-lib.exe" "$windows_dir/README.md" \
  "$windows_dir/sample" "$windows_dir/sample/GYM.PHD" "$windows_dir/sample/LEVEL1.PHD" "$windows_dir/sample/user.mod"
mkdir -p "$work/zip"
(cd "$work/zip" && unzip -q "$zipfile")
windows="$work/zip/$windows_dir"
same_as_repository zip "$windows"

expect_list deb "$(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's,^\./,,; s,/$,,' | grep -v '^\.\?$')" \
  usr usr/bin usr/bin/greltix usr/bin/greltix-lib usr/share usr/share/doc usr/share/doc/greltix \
  usr/share/doc/greltix/README.md usr/share/doc/greltix/sample usr/share/doc/greltix/sample/GYM.PHD \
  usr/share/doc/greltix/sample/LEVEL1.PHD usr/share/doc/greltix/sample/user.mod
mkdir -p "$work/deb"
dpkg-deb -x "$deb" "$work/deb"
same_as_repository deb "$work/deb/usr/share/doc/greltix"
for program in greltix greltix-lib; do
  cmp -s "$linux/$program" "$work/deb/usr/bin/$program" || fail deb "usr/bin/$program is not the program of the .tar.gz"
  [ -x "$work/deb/usr/bin/$program" ] || fail deb "usr/bin/$program is not executable"
done
[ "$(dpkg-deb -f "$deb" Package)" = greltix ] || fail deb "the package is not named greltix"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail deb "the version is not $version"
[ "$(dpkg-deb -f "$deb" Architecture)" = amd64 ] || fail deb "the architecture is not amd64"

echo "== Linux programs: stripped, the C library alone"
newest_glibc=
for program in greltix greltix-lib; do
  readelf -S "$linux/$program" | grep -q '\.symtab' && fail "$program" "not stripped"
  for library in $(readelf -d "$linux/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    case $library in
      ld-linux-x86-64.so.2 | libc.so.6 | libm.so.6) ;;
      *) fail "$program" "needs $library, which is not the C library's" ;;
    esac
  done
  glibc=$(objdump -T "$linux/$program" | sed -n 's/.*GLIBC_\([0-9][0-9.]*\).*/\1/p' | sort -V | tail -1)
  newest_glibc=$(printf '%s\n' "$newest_glibc" "$glibc" | sort -V | tail -1)
done
[ "$(dpkg-deb -f "$deb" Depends)" = "libc6 (>= $newest_glibc)" ] ||
  fail deb "Depends is \"$(dpkg-deb -f "$deb" Depends)\", the programs need libc6 (>= $newest_glibc)"
echo "the Linux programs need the C library $newest_glibc or newer"

echo "== Windows programs: stripped, Windows' DLLs alone"
for program in greltix.exe greltix-lib.exe; do
  x86_64-w64-mingw32-objdump -x "$windows/$program" | grep -A1 '^SYMBOL TABLE:' | grep -q '^no symbols' ||
    fail "$program" "not stripped"
  dlls=$(x86_64-w64-mingw32-objdump -p "$windows/$program" | sed -n 's/.*DLL Name: //p' | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
  for dll in $dlls; do
    case $dll in
      kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll | shell32.dll) ;;
      *) fail "$program" "needs $dll beside it" ;;
    esac
  done
done

# Without a controlling terminal neither program draws on one.
detached() {
  if command -v setsid >/dev/null 2>&1; then setsid -w "$@"; else "$@"; fi
}

echo "== the programs on the sample, in clean directories"
mkdir -p "$work/run-linux" "$work/run-windows"
cp "$linux/sample/"* "$work/run-linux/"
cp "$windows/sample/"* "$work/run-windows/"
status=0
(cd "$work/run-linux" && detached env -i PATH=/usr/bin:/bin "$linux/greltix" LEVEL1.PHD /T \
  </dev/null >"$work/linux.out" 2>"$work/linux.err") || status=$?
[ "$status" = 0 ] || fail greltix "ended with status $status"
[ ! -s "$work/linux.err" ] || fail greltix "wrote to standard error: $(head -c 200 "$work/linux.err")"
grep -q $'^Ricerca di D1.org .*\r$' "$work/linux.out" || fail greltix "the run did not search for D1.org"
grep -q $'^sostituzione eseguita\r$' "$work/linux.out" || fail greltix "the run replaced nothing"
cmp -s sample/LEVEL1.PHD "$work/run-linux/LEVEL1.PHD" && fail greltix "the level was not patched"
cmp -s sample/user.mod "$work/run-linux/user.mod" || fail greltix "user.mod changed"
echo "greltix LEVEL1.PHD /T: $(wc -c <"$work/linux.out") bytes of output"

status=0
(cd "$work/run-linux" && env -i PATH=/usr/bin:/bin "$linux/greltix-lib" list </dev/null >"$work/list.out" 2>&1) ||
  status=$?
[ "$status" = 0 ] || fail greltix-lib "list ended with status $status: $(head -c 200 "$work/list.out")"
grep -q '^user.mod: [0-9][0-9]* entries in 54585 bytes$' "$work/list.out" || fail greltix-lib "list did not list user.mod"
[ "$(env -i "$linux/greltix-lib" --version)" = "greltix-lib $version" ] || fail greltix-lib "--version is not $version"
echo "greltix-lib list: $(head -1 "$work/list.out")"

if [ ! -d "$WINEPREFIX" ]; then
  echo "check-packages: creating the Wine configuration"
  mkdir -p "$WINEPREFIX"
  wineboot -i </dev/null >/dev/null 2>&1
fi
status=0
(cd "$work/run-windows" && detached wine "$windows/greltix.exe" LEVEL1.PHD /T \
  </dev/null >"$work/windows.out" 2>"$work/windows.err") || status=$?
[ "$status" = 0 ] || fail greltix.exe "ended with status $status"
[ ! -s "$work/windows.err" ] || fail greltix.exe "wrote to standard error: $(head -c 200 "$work/windows.err")"
cmp -s "$work/linux.out" "$work/windows.out" || fail greltix.exe "standard output is not the Linux program's"
for file in GYM.PHD LEVEL1.PHD user.mod; do
  cmp -s "$work/run-linux/$file" "$work/run-windows/$file" || fail greltix.exe "$file is not as the Linux program left it"
done
echo "greltix.exe LEVEL1.PHD /T under Wine: $(wc -c <"$work/windows.out") bytes of output"

status=0
(cd "$work/run-windows" && detached wine "$windows/greltix-lib.exe" list </dev/null >"$work/list-windows.out" 2>&1) ||
  status=$?
[ "$status" = 0 ] || fail greltix-lib.exe "list ended with status $status: $(head -c 200 "$work/list-windows.out")"
# The library as greltix.exe left it, which is the sample's: the same listing as on Linux.
cmp -s "$work/list.out" "$work/list-windows.out" || fail greltix-lib.exe "list is not the Linux tool's"
version_out=$(wine "$windows/greltix-lib.exe" --version </dev/null) || fail greltix-lib.exe "--version failed"
[ "$version_out" = "greltix-lib $version" ] || fail greltix-lib.exe "--version is \"$version_out\", not $version"
echo "greltix-lib.exe list under Wine: $(head -1 "$work/list-windows.out")"

if [ "$failures" -ne 0 ]; then
  echo "check-packages: $failures check(s) failed" >&2
  exit 1
fi
echo "check-packages: all checks passed"
