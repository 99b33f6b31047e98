#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the release packages, into build/packages/:
#   greltix-VERSION-linux-x86_64.tar.gz   greltix and greltix-lib, self-contained (preset package-linux:
#                                         libstdc++, libgcc, libpng and zlib inside, only the C library
#                                         needed); README.md, the doc/ pages, LICENSE,
#                                         THIRD-PARTY-NOTICES, the sample
#   greltix_VERSION_amd64.deb             the Debian package, built from the source package debian/ by
#                                         dpkg-buildpackage in a clean copy of the tree, on the system's
#                                         C++ runtime, libpng and zlib; its source package (.dsc, .tar.xz,
#                                         .buildinfo, .changes) goes to build/packages/source/
#   greltix-VERSION-windows-x64.zip       greltix.exe and greltix-lib.exe (preset package-mingw, no DLL
#                                         beside them); README.md, the doc/ pages, LICENSE,
#                                         THIRD-PARTY-NOTICES, the sample
# Usage: tools/package.sh [tarball] [deb] [zip]   (no word: all three)
# VERSION is the one of project() in CMakeLists.txt; CHANGELOG.md must have
# its section and debian/changelog be what tools/debian-changelog.sh makes of
# it. The Linux programs carry the hardening of Debian's packages. Every
# program is stripped. Every time an archive stores is the last commit's, in
# UTC, and every file in it and the archives themselves have the same modes
# whatever the umask; the programs hold no path of the folder they were built
# in; so the same commit gives the same archives in any folder, time zone,
# umask and locale.
# Checks first that what it needs is there, and stops before building when
# it is not, saying what to install; the zip's libpng sources it fetches
# itself (tools/fetch-windows-sources.sh). The .deb needs no MinGW.
# tools/check-packages.sh checks what this makes.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
umask 022
export TZ=UTC

want_tarball=no want_deb=no want_zip=no
[ $# -gt 0 ] || set -- tarball deb zip
for word in "$@"; do
  case $word in
    tarball) want_tarball=yes ;;
    deb) want_deb=yes ;;
    zip) want_zip=yes ;;
    *) echo "usage: tools/package.sh [tarball] [deb] [zip]" >&2; exit 2 ;;
  esac
done

# What each package needs, and the Debian package that brings it.
missing=()
need() { # COMMAND PACKAGE
  command -v "$1" >/dev/null || missing+=("$2")
}
need cmake cmake
if [ "$want_tarball" = yes ]; then
  need tar tar
  need gzip gzip
  need strip binutils
  need ninja ninja-build
  [ -f /usr/lib/x86_64-linux-gnu/libpng16.a ] || missing+=(libpng-dev)
  [ -f /usr/lib/x86_64-linux-gnu/libz.a ] || missing+=(zlib1g-dev)
fi
if [ "$want_deb" = yes ]; then
  need dpkg-buildpackage dpkg-dev
  need dh debhelper
  need git git
fi
if [ "$want_zip" = yes ]; then
  need zip zip
  need ninja ninja-build
  need x86_64-w64-mingw32-g++-posix g++-mingw-w64-x86-64
  [ -f /usr/x86_64-w64-mingw32/lib/libz.a ] || missing+=(libz-mingw-w64-dev)
  need dpkg-source dpkg-dev
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "package: first install what is missing, as root (or with sudo):" >&2
  echo "  apt-get install $(printf '%s\n' "${missing[@]}" | sort -u | tr '\n' ' ')" >&2
  exit 1
fi
if [ "$want_deb" = yes ] && ! dpkg-checkbuilddeps 2>/dev/null; then
  echo "package: the build dependencies of debian/control are missing: $(dpkg-checkbuilddeps 2>&1 | sed 's/.*Unmet build dependencies: //')" >&2
  echo "  install them with apt-get, as root (or with sudo)" >&2
  exit 1
fi

version=$(sed -n 's/^project(greltix VERSION \([0-9][0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "package: no version in project() of CMakeLists.txt" >&2; exit 1; }
newest=$(sed -n 's/^## \([0-9][0-9.]*\) - [0-9-]*$/\1/p' CHANGELOG.md | head -1)
[ "$newest" = "$version" ] ||
  { echo "package: the newest section of CHANGELOG.md is \"${newest:-none}\", not \"$version - DATE\"" >&2; exit 1; }
if [ "$want_deb" = yes ]; then
  tools/debian-changelog.sh | cmp -s - debian/changelog ||
    { echo "package: debian/changelog is not CHANGELOG.md's: run tools/debian-changelog.sh >debian/changelog" >&2; exit 1; }
fi
if [ "$want_zip" = yes ] && [ ! -f build/windows-sources/libpng/png.h ]; then
  echo "== libpng's sources for the zip (tools/fetch-windows-sources.sh)"
  tools/fetch-windows-sources.sh </dev/null ||
    { echo "package: the zip needs libpng's sources: tools/fetch-windows-sources.sh (as root) fetches them" >&2; exit 1; }
fi
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}

# Builds share the machine: GRELTIX_PACKAGE_JOBS compile at once (4 unless set).
jobs=${GRELTIX_PACKAGE_JOBS:-4}
out="$root/build/packages"
stage="$root/build/package-stage"
rm -rf "$out" "$stage"
mkdir -p "$out" "$stage"
trap 'rm -rf "$stage"' EXIT

# build PRESET: configures, builds and installs into $stage/PRESET, stripped.
build() {
  echo "== $1"
  cmake --preset "$1" </dev/null >/dev/null
  cmake --build --preset "$1" -j "$jobs" </dev/null
  cmake --install "build/$1" --prefix "$stage/$1" --strip </dev/null >/dev/null
}

# Same dates and modes for every file, whoever builds.
settle() {
  find "$1" -type d -exec chmod 0755 {} +
  find "$1" -type f ! -perm -u+x -exec chmod 0644 {} +
  find "$1" -type f -perm -u+x -exec chmod 0755 {} +
  find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

# put_common DIRECTORY: the README and the pages it links to, the sample, the licences.
put_common() {
  cp README.md LICENSE THIRD-PARTY-NOTICES "$1/"
  mkdir -p "$1/doc"
  cp doc/*.md "$1/doc/"
  mkdir -p "$1/sample"
  cp sample/GYM.PHD sample/LEVEL1.PHD sample/user.mod "$1/sample/"
}

if [ "$want_tarball" = yes ]; then
  build package-linux
  linux_name="greltix-$version-linux-x86_64"
  mkdir -p "$stage/$linux_name"
  cp "$stage/package-linux/bin/greltix" "$stage/package-linux/bin/greltix-lib" "$stage/$linux_name/"
  put_common "$stage/$linux_name"
  settle "$stage/$linux_name"
  tar -C "$stage" --sort=name --owner=0 --group=0 --numeric-owner --format=gnu -cf - "$linux_name" |
    gzip -9 -n >"$out/$linux_name.tar.gz"
fi

if [ "$want_deb" = yes ]; then
  echo "== greltix_${version}_amd64.deb (dpkg-buildpackage)"
  # A clean copy of the tree (its files as they stand, without what git
  # ignores), in a folder whose path has no blank: Debian's build flags map it
  # away only then.
  debian_work=$(mktemp -d /tmp/greltix-deb.XXXXXX)
  trap 'rm -rf "$stage" "$debian_work"' EXIT
  tree="$debian_work/greltix-$version"
  mkdir -p "$tree"
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
    tar --null -T - -cf - | tar -C "$tree" -xf -
  chmod -R u+rwX,go+rX,go-w "$tree"
  # (The release has no package of debug symbols.)
  (cd "$tree" && DEB_BUILD_OPTIONS="noautodbgsym ${DEB_BUILD_OPTIONS:-}" \
    dpkg-buildpackage -us -uc -j"$jobs" </dev/null) >"$debian_work/build.log" 2>&1 ||
    { tail -40 "$debian_work/build.log" >&2; echo "package: dpkg-buildpackage failed (its log's end is above)" >&2; exit 1; }
  mkdir -p "$out/source"
  cp "$debian_work/greltix_${version}_amd64.deb" "$out/"
  for file in "greltix_$version.dsc" "greltix_$version.tar.xz" "greltix_${version}_amd64.buildinfo" \
    "greltix_${version}_amd64.changes" "greltix_${version}_amd64.deb"; do
    cp "$debian_work/$file" "$out/source/"
  done
  touch -d "@$SOURCE_DATE_EPOCH" "$out/source"
fi

if [ "$want_zip" = yes ]; then
  build package-mingw
  windows_name="greltix-$version-windows-x64"
  mkdir -p "$stage/$windows_name"
  cp "$stage/package-mingw/bin/"*.exe "$stage/$windows_name/"
  put_common "$stage/$windows_name"
  settle "$stage/$windows_name"
  # zip stores local times: in UTC (TZ above), they are the commit's.
  (cd "$stage" && find "$windows_name" | LC_ALL=C sort | zip -X -q -9 "$out/$windows_name.zip" -@)
fi

find "$out" -type f -exec chmod 0644 {} +
echo "== packages in build/packages"
ls -l "$out" "$out/source" 2>/dev/null || ls -l "$out"
