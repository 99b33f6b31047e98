#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks the packages tools/package.sh made in build/packages/:
#   - each holds exactly the files it must, the README and the doc/ pages, the
#     sample, LICENSE and THIRD-PARTY-NOTICES (the .deb: its copyright file,
#     changelog, man
#     pages and bash, zsh and fish completions) as in the repository, the
#     programs stripped;
#   - the tarball's Linux programs need no library but the C library's; the
#     .deb's use the system's libraries, and its Depends names the package
#     of each; both are hardened (PIE, RELRO bound at start, stack
#     protector, fortified calls);
#   - the .exe programs need no DLL but Windows' own;
#   - no program holds the path of the folder it was built in;
#   - lintian (when installed) finds no error and no warning in the .dsc, the
#     .changes and the .deb of build/packages/source;
#   - autopkgtest (when installed, as root) runs debian/tests on the .deb
#     installed, and the package is removed again;
#   - unpacked in a clean directory, the programs run on a copy of the
#     sample: greltix LEVEL1.PHD /T with its output redirected, greltix-lib
#     list and --version, from the tarball and from the .deb alike;
#     greltix.exe under Wine, whose output and files afterwards must be byte
#     for byte those of the Linux run, and greltix-lib.exe list (the Linux
#     tool's listing) and --version;
#   - the .deb's bash, zsh and fish completions offer what they must on the
#     sample (tests/completion/check-completion.sh);
#   - a second clone of the commit in another folder, packaged by
#     tools/package.sh under another time zone, umask and locale, gives the
#     same three archives byte for byte, each of mode 0644 (--no-second-clone
#     leaves this out, for a quick look at uncommitted work).
# Installs nothing but, for the autopkgtest, the .deb itself, which it then
# removes again (when it was not installed before): needs tar, unzip,
# dpkg-deb, binutils, MinGW-w64's objdump, wine, git, bash, zsh, fish, and
# what tools/package.sh needs; lintian and autopkgtest if present.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
packages="$root/build/packages"
second_clone=yes
[ "${1:-}" = --no-second-clone ] && second_clone=no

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
[ "$(ls "$packages" | grep -vx source | wc -l)" = 3 ] ||
  fail packages "build/packages holds more than the three packages: $(ls "$packages" | tr '\n' ' ')"
for package in "$tarball" "$deb" "$zipfile"; do
  [ "$(stat -c %a "$package")" = 644 ] || fail packages "$(basename "$package") has mode $(stat -c %a "$package"), not 644"
done

# expect_list NAME ACTUAL EXPECTED...: the sorted file list is exactly EXPECTED.
expect_list() {
  local name=$1 actual=$2
  shift 2
  local expected
  expected=$(printf '%s\n' "$@" | LC_ALL=C sort)
  [ "$(LC_ALL=C sort <<<"$actual")" = "$expected" ] ||
    fail "$name" "the files are not the expected ones:"$'\n'"$(diff <(echo "$expected") <(LC_ALL=C sort <<<"$actual") || true)"
}

# The pages the README links to.
mapfile -t pages < <(cd "$root" && ls doc/*.md)

# same_as_repository NAME DIRECTORY [FILE...]: the README, the doc/ pages, the
# sample and the FILEs as in the repository.
same_as_repository() {
  local name=$1 directory=$2
  shift 2
  for file in README.md "${pages[@]}" sample/GYM.PHD sample/LEVEL1.PHD sample/user.mod "$@"; do
    cmp -s "$file" "$directory/$file" || fail "$name" "$file is not the repository's"
  done
}

echo "== contents"
linux_dir=greltix-$version-linux-x86_64
expect_list tar.gz "$(tar -tzf "$tarball" | sed 's,/$,,')" \
  "$linux_dir" "$linux_dir/greltix" "$linux_dir/greltix-lib" "$linux_dir/README.md" \
  "$linux_dir/LICENSE" "$linux_dir/THIRD-PARTY-NOTICES" "$linux_dir/doc" "${pages[@]/#/$linux_dir/}" \
  "$linux_dir/sample" "$linux_dir/sample/GYM.PHD" "$linux_dir/sample/LEVEL1.PHD" "$linux_dir/sample/user.mod"
mkdir -p "$work/tar"
tar -C "$work/tar" -xzf "$tarball"
linux="$work/tar/$linux_dir"
same_as_repository tar.gz "$linux" LICENSE THIRD-PARTY-NOTICES

windows_dir=greltix-$version-windows-x64
expect_list zip "$(unzip -Z1 "$zipfile" | sed 's,/$,,')" \
  "$windows_dir" "$windows_dir/greltix.exe" "$windows_dir/greltix-lib.exe" "$windows_dir/README.md" \
  "$windows_dir/LICENSE" "$windows_dir/THIRD-PARTY-NOTICES" "$windows_dir/doc" "${pages[@]/#/$windows_dir/}" \
  "$windows_dir/sample" "$windows_dir/sample/GYM.PHD" "$windows_dir/sample/LEVEL1.PHD" "$windows_dir/sample/user.mod"
mkdir -p "$work/zip"
(cd "$work/zip" && unzip -q "$zipfile")
windows="$work/zip/$windows_dir"
same_as_repository zip "$windows" LICENSE THIRD-PARTY-NOTICES

doc=usr/share/doc/greltix
expect_list deb "$(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's,^\./,,; s,/$,,' | grep -v '^\.\?$')" \
  usr usr/bin usr/bin/greltix usr/bin/greltix-lib usr/share usr/share/doc "$doc" \
  "$doc/README.md" "$doc/doc" "${pages[@]/#/$doc/}" "$doc/copyright" "$doc/changelog.gz" "$doc/sample" "$doc/sample/GYM.PHD" \
  "$doc/sample/LEVEL1.PHD" "$doc/sample/user.mod" usr/share/man usr/share/man/man1 \
  usr/share/man/man1/greltix.1.gz usr/share/man/man1/greltix-lib.1.gz usr/share/bash-completion \
  usr/share/bash-completion/completions usr/share/bash-completion/completions/greltix-lib \
  usr/share/zsh usr/share/zsh/vendor-completions usr/share/zsh/vendor-completions/_greltix-lib \
  usr/share/fish usr/share/fish/vendor_completions.d usr/share/fish/vendor_completions.d/greltix-lib.fish
mkdir -p "$work/deb" "$work/deb-control"
dpkg-deb -x "$deb" "$work/deb"
dpkg-deb -e "$deb" "$work/deb-control"
same_as_repository deb "$work/deb/$doc"
for page in greltix.1 greltix-lib.1; do
  zcat "$work/deb/usr/share/man/man1/$page.gz" | cmp -s - "doc/$page" || fail deb "the man page $page is not doc/$page"
  grep -q "^\.TH [A-Z-]* 1 [0-9-]* \"greltix $version\"" "doc/$page" || fail "doc/$page" "its .TH line is not of version $version"
done
for completion in bash-completion/completions/greltix-lib zsh/vendor-completions/_greltix-lib \
  fish/vendor_completions.d/greltix-lib.fish; do
  cmp -s "completion/${completion##*/}" "$work/deb/usr/share/$completion" ||
    fail deb "usr/share/$completion is not completion/${completion##*/}"
done
# The copyright file in Debian's machine-readable form, with the licence's text.
copyright="$work/deb/$doc/copyright"
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail deb "copyright is not in the machine-readable format"
[ "$(sed -n 's/^Copyright: //p' "$copyright")" = "$(sed -n 's/^Copyright (c) //p' LICENSE)" ] ||
  fail deb "copyright does not name the holders of LICENSE"
sed -n '/^License: Expat$/,$p' "$copyright" | sed '1d; s/^ //; s/^\.$//' | cmp -s - <(sed '1,/^Copyright/d' LICENSE | sed '/./,$!d') ||
  fail deb "copyright does not hold the text of LICENSE"
# The changelog: a Debian changelog whose newest entry is this version.
zcat "$work/deb/$doc/changelog.gz" >"$work/changelog"
if command -v dpkg-parsechangelog >/dev/null; then
  [ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] ||
    fail deb "the newest entry of changelog.gz is not $version"
  dpkg-parsechangelog -l "$work/changelog" --all >/dev/null || fail deb "changelog.gz is no Debian changelog"
fi
[ "$(grep -c '^greltix (' "$work/changelog")" = "$(grep -c '^## [0-9]' CHANGELOG.md)" ] ||
  fail deb "changelog.gz has not one entry for each version of CHANGELOG.md"
(cd "$work/deb" && md5sum --quiet -c "$work/deb-control/md5sums") || fail deb "md5sums does not match the files"
[ "$(wc -l <"$work/deb-control/md5sums")" = "$(find "$work/deb" -type f | wc -l)" ] ||
  fail deb "md5sums does not list every file"
[ "$(dpkg-deb -f "$deb" Package)" = greltix ] || fail deb "the package is not named greltix"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail deb "the version is not $version"
[ "$(dpkg-deb -f "$deb" Architecture)" = amd64 ] || fail deb "the architecture is not amd64"
[ "$(dpkg-deb -f "$deb" Section)" = utils ] || fail deb "the section is not utils"

source_package="$packages/source"
debian_files=("$source_package/greltix_$version.dsc" "$source_package/greltix_${version}_amd64.changes" "$deb")
if command -v lintian >/dev/null; then
  echo "== lintian on the .dsc, the .changes and the .deb"
  lintian --fail-on error,warning "${debian_files[@]}" 2>&1 | grep -v '^running with root privileges' || true
  lintian --fail-on error,warning "${debian_files[@]}" >/dev/null 2>&1 || fail debian "lintian finds errors or warnings"
else
  echo "== lintian is not installed: the Debian packages are not linted"
fi
cmp -s "$deb" "$source_package/greltix_${version}_amd64.deb" || fail debian "source/ holds another .deb than build/packages"

echo "== Linux programs: stripped, the C library alone"
newest_glibc=
for program in greltix greltix-lib; do
  grep -q '\.symtab' <<<"$(readelf -S "$linux/$program")" && fail "$program" "not stripped"
  for library in $(readelf -d "$linux/$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    case $library in
      ld-linux-x86-64.so.2 | libc.so.6 | libm.so.6) ;;
      *) fail "$program" "needs $library, which is not the C library's" ;;
    esac
  done
  glibc=$(objdump -T "$linux/$program" | sed -n 's/.*GLIBC_\([0-9][0-9.]*\).*/\1/p' | sort -V | tail -1)
  newest_glibc=$(printf '%s\n' "$newest_glibc" "$glibc" | sort -V | tail -1)
done
echo "the tarball's programs need the C library $newest_glibc or newer"

echo "== the .deb's programs: stripped, the system's libraries, each one's package in Depends"
depends=$(dpkg-deb -f "$deb" Depends)
for program in greltix greltix-lib; do
  binary="$work/deb/usr/bin/$program"
  [ -x "$binary" ] || fail deb "usr/bin/$program is not executable"
  grep -q '\.symtab' <<<"$(readelf -S "$binary")" && fail "deb $program" "not stripped"
  for library in $(readelf -d "$binary" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    owner=$( (dpkg -S "*/x86_64-linux-gnu/$library" 2>/dev/null || true) | sed -n 's/^\([^:,]*\)\(:amd64\)\{0,1\}: .*/\1/p' | head -1)
    [ -n "$owner" ] || { fail "deb $program" "no installed package holds $library"; continue; }
    case ", $depends," in
      *", $owner "* | *", $owner,"*) ;;
      *) fail "deb $program" "needs $library of $owner, which Depends does not name: $depends" ;;
    esac
  done
done
grep -q '(NEEDED).*\[libpng16\.so\.16\]' <<<"$(readelf -d "$work/deb/usr/bin/greltix-lib")" ||
  fail "deb greltix-lib" "does not use the system's libpng"
echo "Depends: $depends"

echo "== hardening of the Linux programs"
# (Each tool's output is read whole first: grep -q ending a pipe early would fail it.)
for binary in "$linux/greltix" "$linux/greltix-lib" "$work/deb/usr/bin/greltix" "$work/deb/usr/bin/greltix-lib"; do
  name=${binary#"$work/"}
  grep -q 'Type:.*DYN' <<<"$(readelf -h "$binary")" || fail "$name" "is no position-independent executable"
  grep -q 'GNU_RELRO' <<<"$(readelf -lW "$binary")" || fail "$name" "has no read-only relocations"
  grep -q 'BIND_NOW' <<<"$(readelf -d "$binary")" || fail "$name" "does not bind its symbols at start"
  symbols=$(objdump -T "$binary")
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$name" "has no stack protector"
  # Only calls whose sizes the compiler knows are fortified: greltix-lib has them.
  if [ "${binary##*/}" = greltix-lib ]; then
    grep -q '__[a-z_]*_chk' <<<"$(grep -v '__stack_chk_fail' <<<"$symbols")" || fail "$name" "calls no fortified function"
  fi
done

echo "== no program holds the folder it was built in"
for binary in "$linux/greltix" "$linux/greltix-lib" "$work/deb/usr/bin/greltix" "$work/deb/usr/bin/greltix-lib" \
  "$windows/greltix.exe" "$windows/greltix-lib.exe"; do
  if grep -q -a -F "$root" "$binary"; then
    fail "${binary#"$work/"}" "holds $root: $(strings -a "$binary" | grep -F "$root" | head -3 | tr '\n' ' ')"
  fi
done

echo "== Windows programs: stripped, Windows' DLLs alone"
for program in greltix.exe greltix-lib.exe; do
  x86_64-w64-mingw32-objdump -x "$windows/$program" | grep -A1 '^SYMBOL TABLE:' | grep -q '^no symbols' ||
    fail "$program" "not stripped"
  dlls=$(x86_64-w64-mingw32-objdump -p "$windows/$program" | sed -n 's/.*DLL Name: //p' | tr 'A-Z' 'a-z' | sort | tr '\n' ' ')
  for dll in $dlls; do
    case $dll in
      # Windows' own; the studio adds its sockets (ws2_32) and its random source (bcrypt).
      kernel32.dll | msvcrt.dll | user32.dll | advapi32.dll | shell32.dll | ws2_32.dll | bcrypt.dll) ;;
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

# The .deb's programs, on the system's libraries: the same run, the same listing.
mkdir -p "$work/run-deb"
cp "$linux/sample/"* "$work/run-deb/"
status=0
(cd "$work/run-deb" && detached env -i PATH=/usr/bin:/bin "$work/deb/usr/bin/greltix" LEVEL1.PHD /T \
  </dev/null >"$work/deb.out" 2>"$work/deb.err") || status=$?
[ "$status" = 0 ] || fail "deb greltix" "ended with status $status"
[ ! -s "$work/deb.err" ] || fail "deb greltix" "wrote to standard error: $(head -c 200 "$work/deb.err")"
cmp -s "$work/linux.out" "$work/deb.out" || fail "deb greltix" "standard output is not the tarball's program's"
for file in GYM.PHD LEVEL1.PHD user.mod; do
  cmp -s "$work/run-linux/$file" "$work/run-deb/$file" || fail "deb greltix" "$file is not as the tarball's program left it"
done
(cd "$work/run-deb" && env -i PATH=/usr/bin:/bin "$work/deb/usr/bin/greltix-lib" list </dev/null >"$work/list-deb.out" 2>&1) ||
  fail "deb greltix-lib" "list failed: $(head -c 200 "$work/list-deb.out")"
cmp -s "$work/list.out" "$work/list-deb.out" || fail "deb greltix-lib" "list is not the tarball's tool's"
[ "$(env -i "$work/deb/usr/bin/greltix-lib" --version)" = "greltix-lib $version" ] ||
  fail "deb greltix-lib" "--version is not $version"
echo "the .deb's greltix and greltix-lib: the tarball's output and listing"

echo "== the .deb's completions for bash, zsh and fish, on the sample"
tests/completion/check-completion.sh --require-all --program "$work/deb/usr/bin" --sample "$linux/sample" \
  --bash "$work/deb/usr/share/bash-completion/completions/greltix-lib" \
  --zsh "$work/deb/usr/share/zsh/vendor-completions" --fish "$work/deb/usr/share/fish/vendor_completions.d" ||
  fail completion "the .deb's completions do not offer what they must"

if command -v autopkgtest >/dev/null && [ "$(id -u)" = 0 ]; then
  echo "== autopkgtest: debian/tests on the .deb installed"
  was_installed=$(dpkg-query -W -f='${Status}' greltix 2>/dev/null || true)
  if autopkgtest "$source_package/greltix_${version}_amd64.changes" -- null </dev/null >"$work/autopkgtest.log" 2>&1; then
    grep -E '^[a-z-]+ +(PASS|FAIL|SKIP)|^doc-examples:' "$work/autopkgtest.log" | sort -u || true
  else
    tail -30 "$work/autopkgtest.log" >&2
    fail autopkgtest "debian/tests fail on the installed .deb"
  fi
  [ "$was_installed" = "install ok installed" ] || dpkg --purge greltix >/dev/null 2>&1 || true
else
  echo "== autopkgtest is not installed or this is no root: debian/tests are not run"
fi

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

if [ "$second_clone" = yes ]; then
  echo "== a second clone of the commit, in another folder, gives the same archives"
  if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    fail reproducible "the working tree has uncommitted changes, and a clone builds the commit: commit them, or give --no-second-clone"
  elif [ ! -f build/windows-sources/libpng/png.h ]; then
    fail reproducible "build/windows-sources holds no libpng sources (tools/fetch-windows-sources.sh) to give the second clone"
  else
    second="$work/another folder/greltix"
    (umask 077 && git clone -q --no-hardlinks "$root" "$second")
    git -C "$second" checkout -q --detach "$(git rev-parse HEAD)"
    mkdir -p "$second/build"
    cp -a build/windows-sources "$second/build/"
    # Another zone (no zone file needed), a umask that keeps files from the
    # group and others, and another locale.
    if ! (umask 077 && TZ=XYZ-13:45 LC_ALL=POSIX LANG=POSIX "$second/tools/package.sh" </dev/null) \
      >"$work/second-clone.log" 2>&1; then
      tail -20 "$work/second-clone.log" >&2
      fail reproducible "tools/package.sh failed in the second clone"
    else
      for package in "$tarball" "$deb" "$zipfile"; do
        name=$(basename "$package")
        first_sum=$(sha256sum <"$package" | cut -d' ' -f1)
        second_sum=$(sha256sum <"$second/build/packages/$name" | cut -d' ' -f1)
        mode=$(stat -c %a "$second/build/packages/$name")
        [ "$mode" = 644 ] || fail reproducible "$name has mode $mode under umask 077, not 644"
        if [ "$first_sum" = "$second_sum" ]; then
          echo "$first_sum  $name"
        else
          fail reproducible "$name differs between $root and $second: $first_sum and $second_sum"
        fi
      done
    fi
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "check-packages: $failures check(s) failed" >&2
  exit 1
fi
echo "check-packages: all checks passed"
