#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the release packages, into build/packages/:
#   greltix-VERSION-linux-x86_64.tar.gz   greltix and greltix-lib, self-contained (preset package-linux:
#                                         libstdc++, libgcc, libpng and zlib inside, only the C library
#                                         needed); README.md, LICENSE, THIRD-PARTY-NOTICES, the sample
#   greltix_VERSION_amd64.deb             greltix and greltix-lib as Debian packages programs (preset
#                                         package-deb): on the system's C++ runtime, libpng and zlib,
#                                         Depends as dpkg-shlibdeps finds it on this machine; the man
#                                         pages, the bash completion, and in /usr/share/doc/greltix the
#                                         README, the sample, copyright and changelog.gz
#   greltix-VERSION-windows-x64.zip       greltix.exe and greltix-lib.exe (preset package-mingw, no DLL
#                                         beside them); README.md, LICENSE, THIRD-PARTY-NOTICES, the sample
# VERSION is the one of project() in CMakeLists.txt; CHANGELOG.md must have
# its section. Both Linux builds carry the hardening of Debian's packages
# (preset hardened). Every program is stripped. Files are dated from the last
# commit and the programs hold no path of the folder they were built in, so
# the same commit gives the same archives in any folder.
# Installs nothing: needs what the presets need, and tar, gzip, zip,
# dpkg-deb and dpkg-shlibdeps (dpkg-dev).
# tools/check-packages.sh checks what this makes.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

for tool in tar gzip zip dpkg-deb dpkg-shlibdeps strip x86_64-w64-mingw32-g++-posix; do
  command -v "$tool" >/dev/null || { echo "package: $tool is missing" >&2; exit 1; }
done

version=$(sed -n 's/^project(greltix VERSION \([0-9][0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "package: no version in project() of CMakeLists.txt" >&2; exit 1; }
newest=$(sed -n 's/^## \([0-9][0-9.]*\) - [0-9-]*$/\1/p' CHANGELOG.md | head -1)
[ "$newest" = "$version" ] ||
  { echo "package: the newest section of CHANGELOG.md is \"${newest:-none}\", not \"$version - DATE\"" >&2; exit 1; }
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}
maintainer=$(git log -1 --format='%an <%ae>' 2>/dev/null || echo "greltix maintainers <root@localhost>")

out="$root/build/packages"
stage="$root/build/package-stage"
rm -rf "$out" "$stage"
mkdir -p "$out" "$stage"

# build PRESET: configures, builds and installs into $stage/PRESET, stripped.
build() {
  echo "== $1"
  cmake --preset "$1" </dev/null >/dev/null
  cmake --build --preset "$1" </dev/null
  cmake --install "build/$1" --prefix "$stage/$1" --strip </dev/null >/dev/null
}
build package-linux
build package-deb
build package-mingw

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
cp "$stage/package-linux/bin/greltix" "$stage/package-linux/bin/greltix-lib" "$stage/$linux_name/"
put_common "$stage/$linux_name"
cp LICENSE THIRD-PARTY-NOTICES "$stage/$linux_name/"
settle "$stage/$linux_name"
tar -C "$stage" --sort=name --owner=0 --group=0 --numeric-owner --format=gnu -cf - "$linux_name" |
  gzip -9 -n >"$out/$linux_name.tar.gz"

# debian_changelog: CHANGELOG.md as a Debian changelog, newest first: one
# entry a version, dated as its heading, its paragraphs and items as
# starred lines under the names of their parts, wrapped to 78 columns.
debian_changelog() {
  awk -v maintainer="$maintainer" '
    function flush() {
      if (text == "") return
      gsub(/`/, "", text)
      gsub(/\*\*/, "", text)
      lead = "  * "
      n = split(text, words, " ")
      line = lead
      for (i = 1; i <= n; i++) {
        if (length(line) + length(words[i]) > 78 && line != lead) {
          print line
          line = "    "
          lead = "    "
        }
        line = line (line == lead ? "" : " ") words[i]
      }
      print line
      text = ""
      started = 1
    }
    function close_entry() {
      flush()
      if (version == "") return
      cmd = "date -u -R -d " date
      cmd | getline stamp
      close(cmd)
      print ""
      print " -- " maintainer "  " stamp
    }
    /^## [0-9]/ {
      close_entry()
      if (version != "") print ""
      version = $2
      date = $4
      started = 0
      print "greltix (" version ") unstable; urgency=medium"
      print ""
      next
    }
    version == "" { next }
    /^### / { flush(); sub(/^### /, ""); if (started) print ""; print "  " $0; started = 1; next }
    /^- / { flush(); sub(/^- /, ""); text = $0; next }
    /^$/ { flush(); next }
    { sub(/^ +/, ""); text = (text == "" ? $0 : text " " $0) }
    END { close_entry() }
  ' CHANGELOG.md
}

# The .deb, laid out and stripped as Debian's own tools do it.
deb="$stage/deb"
mkdir -p "$deb/DEBIAN" "$deb/usr/share/doc/greltix"
cp -r "$stage/package-deb/bin" "$stage/package-deb/share" "$deb/usr/"
strip --remove-section=.comment --remove-section=.note "$deb/usr/bin/greltix" "$deb/usr/bin/greltix-lib"
gzip -9 -n "$deb/usr/share/man/man1/"*.1
put_common "$deb/usr/share/doc/greltix"
debian_changelog | gzip -9 -n >"$deb/usr/share/doc/greltix/changelog.gz"
{
  echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
  echo "Upstream-Name: greltix"
  echo ""
  echo "Files: *"
  echo "Copyright: $(sed -n 's/^Copyright (c) //p' LICENSE)"
  echo "Comment: usr/bin/greltix-lib has nlohmann-json compiled in (headers alone), under this licence too:"
  echo " Copyright 2013-2022 Niels Lohmann, 2008-2009 Bjoern Hoehrmann, 2009 Florian Loitsch."
  echo "License: Expat"
  sed '1,/^Copyright/d' LICENSE | sed '/./,$!d; s/^$/./; s/^/ /'
} >"$deb/usr/share/doc/greltix/copyright"

# The libraries' packages and versions, as dpkg-shlibdeps finds them here.
shlibs="$stage/shlibdeps"
mkdir -p "$shlibs/debian"
printf 'Source: greltix\n\nPackage: greltix\nArchitecture: amd64\n' >"$shlibs/debian/control"
depends=$(cd "$shlibs" && dpkg-shlibdeps -O "$deb/usr/bin/greltix" "$deb/usr/bin/greltix-lib" 2>"$shlibs/log" |
  sed -n 's/^shlibs:Depends=//p') || { cat "$shlibs/log" >&2; exit 1; }
[ -n "$depends" ] || { cat "$shlibs/log" >&2; echo "package: dpkg-shlibdeps found no dependency" >&2; exit 1; }

settle "$deb"
(cd "$deb" && find usr -type f | LC_ALL=C sort | xargs md5sum >DEBIAN/md5sums)
cat >"$deb/DEBIAN/control" <<EOF
Package: greltix
Version: $version
Architecture: amd64
Maintainer: $maintainer
Installed-Size: $(du -sk --exclude=DEBIAN "$deb" | cut -f1)
Depends: $depends
Section: utils
Priority: optional
Description: graphic modifications to Tomb Raider level files
 greltix applies built-in graphic modifications to one Tomb Raider level
 file (.PHD), taking the patches from the library user.mod in the current
 directory. greltix-lib inspects, checks, previews and builds such libraries.
 The README and a sample level and library are in /usr/share/doc/greltix.
EOF
settle "$deb/DEBIAN"
dpkg-deb --root-owner-group -Zxz --build "$deb" "$out/greltix_${version}_amd64.deb" >/dev/null

windows_name="greltix-$version-windows-x64"
mkdir -p "$stage/$windows_name"
cp "$stage/package-mingw/bin/"*.exe "$stage/$windows_name/"
put_common "$stage/$windows_name"
cp LICENSE THIRD-PARTY-NOTICES "$stage/$windows_name/"
settle "$stage/$windows_name"
(cd "$stage" && find "$windows_name" | LC_ALL=C sort | zip -X -q -9 "$out/$windows_name.zip" -@)

rm -rf "$stage"
echo "== packages in build/packages"
ls -l "$out"
