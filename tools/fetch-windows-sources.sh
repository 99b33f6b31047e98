#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fetches the sources that the Windows build compiles with the cross
# compiler: Debian's libpng (apt-get source libpng1.6), unpacked into
# build/windows-sources/libpng, where the mingw presets look for it.
# zlib comes built for MinGW-w64 in Debian's libz-mingw-w64-dev.
# Idempotent: sources already there are kept. When apt knows no source
# packages, it adds a deb-src entry for the mirror and suites of the
# machine's Debian entries (as root) and updates the lists once.
# Needs apt-get and dpkg-source (dpkg-dev).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
dest="$root/build/windows-sources/libpng"

if [ -f "$dest/png.h" ] && [ -f "$dest/CMakeLists.txt" ]; then
  echo "fetch-windows-sources: libpng sources in $dest"
  exit 0
fi

command -v dpkg-source >/dev/null || { echo "fetch-windows-sources: dpkg-source is missing (dpkg-dev)" >&2; exit 1; }

if ! apt-get source --print-uris libpng1.6 >/dev/null 2>&1; then
  deb_sources=/etc/apt/sources.list.d/debian.sources
  src_list=/etc/apt/sources.list.d/greltix-deb-src.sources
  [ -f "$deb_sources" ] || { echo "fetch-windows-sources: apt knows no source packages and $deb_sources is missing" >&2; exit 1; }
  [ "$(id -u)" = 0 ] || { echo "fetch-windows-sources: adding a deb-src entry needs root" >&2; exit 1; }
  sed 's/^Types:.*/Types: deb-src/' "$deb_sources" >"$src_list"
  apt-get update -qq
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/greltix-sources.XXXXXX")
trap 'rm -rf "$work" "$work.log"' EXIT
# The newest source first; a mirror that lacks its files (a security
# update's source may be missing) leaves the version of a suite.
fetched=
for package in libpng1.6 $(sed -n 's/^Suites://p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | tr ' ' '\n' |
  sed -n 's,^\([a-z-]*\)$,libpng1.6/\1,p'); do
  rm -rf "${work:?}"/*
  if (cd "$work" && apt-get source -qq "$package" </dev/null >"$work.log" 2>&1); then
    fetched=$package
    break
  fi
done
[ -n "$fetched" ] || { cat "$work.log" >&2; echo "fetch-windows-sources: apt-get source libpng1.6 failed" >&2; exit 1; }
unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'libpng1.6-*' | head -1)
[ -n "$unpacked" ] && [ -f "$unpacked/png.h" ] || { echo "fetch-windows-sources: apt-get source gave no libpng tree" >&2; exit 1; }
mkdir -p "$(dirname "$dest")"
rm -rf "$dest"
mv "$unpacked" "$dest"
echo "fetch-windows-sources: libpng sources ($(basename "$unpacked")) in $dest"
