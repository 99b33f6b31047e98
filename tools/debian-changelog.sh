#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Prints CHANGELOG.md as a Debian changelog, newest first: one entry a
# version, dated as its heading, its paragraphs and items as starred lines
# under the names of their parts, wrapped to 78 columns, signed by the
# Maintainer of debian/control. debian/changelog is what this prints: after a
# release's section is added to CHANGELOG.md,
#   tools/debian-changelog.sh >debian/changelog
# (tools/package.sh refuses to package a debian/changelog that is not).
set -euo pipefail
cd "$(dirname "$0")/.."
maintainer=$(sed -n 's/^Maintainer: //p' debian/control)
[ -n "$maintainer" ] || { echo "debian-changelog: debian/control names no Maintainer" >&2; exit 1; }
export LC_ALL=C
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
