#!/usr/bin/env bash
# Makes the release packages, into build/packages/:
#   greltix-VERSION-linux-x86_64.tar.gz   greltix and greltix-lib, the README, the sample
#   greltix_VERSION_amd64.deb             the same programs in /usr/bin, the rest in /usr/share/doc/greltix
#   greltix-VERSION-windows-x64.zip       greltix.exe and greltix-lib.exe, the README, the sample
# VERSION is the one of project() in CMakeLists.txt. The Linux programs carry
# libstdc++, libgcc, libpng and zlib inside (preset package-linux) and need
# only the C library; the Windows ones are cross-built with MinGW-w64 (preset
# package-mingw) and need no DLL beside them. Every program is stripped.
# Files in the archives are dated from the last commit, so the same commit
# gives the same archives. Installs nothing: needs what the release and mingw
# presets need, and tar, gzip, zip and dpkg-deb.
# tools/check-packages.sh checks what this makes.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

for tool in tar gzip zip dpkg-deb x86_64-w64-mingw32-g++-posix; do
  command -v "$tool" >/dev/null || { echo "package: $tool is missing" >&2; exit 1; }
done

version=$(sed -n 's/^project(greltix VERSION \([0-9][0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "package: no version in project() of CMakeLists.txt" >&2; exit 1; }
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}

out="$root/build/packages"
stage="$root/build/package-stage"
rm -rf "$out" "$stage"
mkdir -p "$out" "$stage"

echo "== Linux programs (preset package-linux)"
cmake --preset package-linux </dev/null >/dev/null
cmake --build --preset package-linux </dev/null
cmake --install build/package-linux --prefix "$stage/linux-install" --strip </dev/null >/dev/null

echo "== Windows programs (preset package-mingw)"
cmake --preset package-mingw </dev/null >/dev/null
cmake --build --preset package-mingw </dev/null
cmake --install build/package-mingw --prefix "$stage/windows-install" --strip </dev/null >/dev/null

# Same dates and modes for every file, whoever builds.
settle() {
  find "$1" -type d -exec chmod 0755 {} +
  find "$1" -type f ! -perm -u+x -exec chmod 0644 {} +
  find "$1" -type f -perm -u+x -exec chmod 0755 {} +
  find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

# put_common DIRECTORY: the README and the sample.
put_common() {
  cp README.md "$1/"
  mkdir -p "$1/sample"
  cp sample/GYM.PHD sample/LEVEL1.PHD sample/user.mod "$1/sample/"
}

linux_name="greltix-$version-linux-x86_64"
mkdir -p "$stage/$linux_name"
cp "$stage/linux-install/bin/greltix" "$stage/linux-install/bin/greltix-lib" "$stage/$linux_name/"
put_common "$stage/$linux_name"
settle "$stage/$linux_name"
tar -C "$stage" --sort=name --owner=0 --group=0 --numeric-owner --format=gnu -cf - "$linux_name" |
  gzip -9 -n >"$out/$linux_name.tar.gz"

# The .deb: only the C library is needed, from the newest version any of the
# programs' symbols asks for.
glibc=$(objdump -T "$stage/$linux_name/greltix" "$stage/$linux_name/greltix-lib" |
  sed -n 's/.*GLIBC_\([0-9][0-9.]*\).*/\1/p' | sort -V | tail -1)
[ -n "$glibc" ] || { echo "package: no C library version found in the programs" >&2; exit 1; }
deb="$stage/deb"
mkdir -p "$deb/DEBIAN" "$deb/usr/bin" "$deb/usr/share/doc/greltix"
cp "$stage/$linux_name/greltix" "$stage/$linux_name/greltix-lib" "$deb/usr/bin/"
put_common "$deb/usr/share/doc/greltix"
maintainer=$(git log -1 --format='%an <%ae>' 2>/dev/null || echo "greltix maintainers <root@localhost>")
cat >"$deb/DEBIAN/control" <<EOF
Package: greltix
Version: $version
Architecture: amd64
Maintainer: $maintainer
Depends: libc6 (>= $glibc)
Section: games
Priority: optional
Installed-Size: $(du -sk --exclude=DEBIAN "$deb" | cut -f1)
Description: graphic modifications to Tomb Raider level files
 greltix applies built-in graphic modifications to one Tomb Raider level
 file (.PHD), taking the patches from the library user.mod in the current
 directory. greltix-lib inspects, checks, previews and builds such libraries.
 The README and a sample level and library are in /usr/share/doc/greltix.
EOF
settle "$deb"
dpkg-deb --root-owner-group -Zxz --build "$deb" "$out/greltix_${version}_amd64.deb" >/dev/null

windows_name="greltix-$version-windows-x64"
mkdir -p "$stage/$windows_name"
cp "$stage/windows-install/bin/"*.exe "$stage/$windows_name/"
put_common "$stage/$windows_name"
settle "$stage/$windows_name"
(cd "$stage" && find "$windows_name" | LC_ALL=C sort | zip -X -q -9 "$out/$windows_name.zip" -@)

rm -rf "$stage"
echo "== packages in build/packages"
ls -l "$out"
