#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fetches the sources that the self-contained builds compile themselves,
# each from its Debian source package (apt-get source), unpacked into
# build/windows-sources/, where the presets look for them:
#   libpng      Debian's libpng1.6, built with the cross compiler for the
#               Windows programs;
#   cpp-httplib Debian's cpp-httplib, whose single header httplib.h serves
#               the studio of the Windows programs and of the self-contained
#               Linux tarball (Debian's own package is a shared library).
# zlib comes built for MinGW-w64 in Debian's libz-mingw-w64-dev.
# Idempotent: sources already there are kept. When apt knows no source
# packages, it adds a deb-src entry for the mirror and suites of the
# machine's Debian entries (as root) and updates the lists once.
# Needs apt-get and dpkg-source (dpkg-dev).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
sources="$root/build/windows-sources"

command -v dpkg-source >/dev/null || { echo "fetch-windows-sources: dpkg-source is missing (dpkg-dev)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/greltix-sources.XXXXXX")
trap 'rm -rf "$work" "$work.log"' EXIT

# apt-get source needs deb-src entries; added once, for the machine's own suites.
source_lists_ready=
ensure_source_lists() {
  [ -z "$source_lists_ready" ] || return 0
  if ! apt-get source --print-uris "$1" >/dev/null 2>&1; then
    deb_sources=/etc/apt/sources.list.d/debian.sources
    src_list=/etc/apt/sources.list.d/greltix-deb-src.sources
    [ -f "$deb_sources" ] || { echo "fetch-windows-sources: apt knows no source packages and $deb_sources is missing" >&2; exit 1; }
    [ "$(id -u)" = 0 ] || { echo "fetch-windows-sources: adding a deb-src entry needs root" >&2; exit 1; }
    sed 's/^Types:.*/Types: deb-src/' "$deb_sources" >"$src_list"
    apt-get update -qq
  fi
  source_lists_ready=yes
}

# fetch PACKAGE DIRECTORY FILE: the source package PACKAGE unpacked into
# build/windows-sources/DIRECTORY, which must then hold FILE.
fetch() {
  local package=$1 dest="$sources/$2" marker=$3
  if [ -f "$dest/$marker" ]; then
    echo "fetch-windows-sources: $package sources in $dest"
    return 0
  fi
  ensure_source_lists "$package"
  # The newest source first; a mirror that lacks its files (a security
  # update's source may be missing) leaves the version of a suite.
  local fetched= candidate
  for candidate in "$package" $(sed -n 's/^Suites://p' /etc/apt/sources.list.d/debian.sources 2>/dev/null |
    tr ' ' '\n' | sed -n "s,^\([a-z-]*\)\$,$package/\1,p"); do
    rm -rf "${work:?}"/*
    if (cd "$work" && apt-get source -qq "$candidate" </dev/null >"$work.log" 2>&1); then
      fetched=$candidate
      break
    fi
  done
  [ -n "$fetched" ] || { cat "$work.log" >&2; echo "fetch-windows-sources: apt-get source $package failed" >&2; exit 1; }
  local unpacked
  unpacked=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$package-*" | head -1)
  [ -n "$unpacked" ] && [ -f "$unpacked/$marker" ] ||
    { echo "fetch-windows-sources: apt-get source gave no $package tree with $marker" >&2; exit 1; }
  mkdir -p "$sources"
  rm -rf "$dest"
  mv "$unpacked" "$dest"
  echo "fetch-windows-sources: $package sources ($(basename "$unpacked")) in $dest"
}

fetch libpng1.6 libpng png.h
fetch cpp-httplib cpp-httplib httplib.h
