#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every relative link of the Markdown pages given leads somewhere: the file
# or directory it names exists, and a #part of a Markdown page is one of its
# headings (as GitHub forms their anchors: lower case, blanks as hyphens, no
# punctuation but - and _). Links inside code are no links; links to other
# hosts (http:, https:, mailto:) are not followed.
# Usage: doc-links.sh [PAGE.md...]
# (no page: README.md and doc/*.md of the current directory, as they are now)
set -euo pipefail
[ $# -gt 0 ] || set -- README.md doc/*.md

failures=0 links=0

# anchors PAGE: the anchors of its headings, one a line.
anchors() {
  awk '
    /^ *(```|~~~)/ { code = !code; next }
    code || !/^#+ / { next }
    {
      text = $0
      sub(/^#+ +/, "", text); sub(/ +#* *$/, "", text)
      text = tolower(text)
      gsub(/[^a-z0-9 _-]/, "", text)
      gsub(/ /, "-", text)
      # A heading again takes -1, -2, ...
      anchor = seen[text]++ ? text "-" (seen[text] - 1) : text
      print anchor
    }
  ' "$1"
}

# targets PAGE: "LINE TARGET" for every link outside code.
targets() {
  awk '
    /^ *(```|~~~)/ { code = !code; next }
    code { next }
    {
      line = $0
      gsub(/`[^`]*`/, "", line)  # inline code
      if (match(line, /^ *\[[^]]+\]: */)) { print FNR " " substr(line, RLENGTH + 1); next }
      while (match(line, /\]\([^) ]+/)) {
        print FNR " " substr(line, RSTART + 2, RLENGTH - 2)
        line = substr(line, RSTART + RLENGTH)
      }
    }
  ' "$1"
}

for page in "$@"; do
  [ -f "$page" ] || { echo "FAIL $page: no such page" >&2; failures=$((failures + 1)); continue; }
  base=$(dirname "$page")
  while read -r number target; do
    links=$((links + 1))
    case $target in
      http:* | https:* | mailto:*) continue ;;
    esac
    path=${target%%#*}
    part=
    [[ $target == *'#'* ]] && part=${target#*#}
    file=$page
    if [ -n "$path" ]; then
      file="$base/$path"
      if [ ! -e "$file" ]; then
        echo "FAIL $page:$number: $target: no $path beside the page" >&2
        failures=$((failures + 1))
        continue
      fi
    fi
    if [ -n "$part" ] && [[ $file == *.md ]] && ! anchors "$file" | grep -qxF -- "$part"; then
      echo "FAIL $page:$number: $target: $(basename "$file") has no heading #$part" >&2
      failures=$((failures + 1))
    fi
  done < <(targets "$page")
done

echo "doc-links: $links links in $# pages, $failures failed"
[ "$failures" -eq 0 ]
