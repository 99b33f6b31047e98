#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Fails when a source file of the repository does not name its licence in
# its first comment, and names the files. The sources are every tracked
#   C++ source and header     *.cpp *.h                      // SPDX-License-Identifier: MIT
#   JavaScript                *.js *.mjs                     // SPDX-License-Identifier: MIT
#   shell script              *.sh, *.zsh, .ci/run,          # SPDX-License-Identifier: MIT
#                             completion/*, debian/rules,
#                             debian/tests/* but control
#   awk program               *.awk                          # SPDX-License-Identifier: MIT
#   CMake file                CMakeLists.txt, *.cmake        # SPDX-License-Identifier: MIT
#   manual page               doc/*.1                        .\" SPDX-License-Identifier: MIT
# and the line must be the first of the file, or the second after a "#!"
# line (or zsh's "#compdef" line). `tools/check-spdx.sh --fix` puts it there in every file that lacks
# it: at the head of the file's first comment, which then begins with it,
# or as a comment line of its own before the first line of code.
set -euo pipefail
cd "$(dirname "$0")/.."

identifier="SPDX-License-Identifier: MIT"
mapfile -t sources < <(git ls-files '*.cpp' '*.h' '*.js' '*.mjs' '*.sh' '*.zsh' '*.awk' '.ci/run' 'completion/*' 'debian/rules' \
  'debian/tests/*' 'CMakeLists.txt' '*/CMakeLists.txt' '*.cmake' 'doc/*.1' | grep -vx 'debian/tests/control' | LC_ALL=C sort -u)

# comment_of FILE: how a comment line begins in it.
comment_of() {
  case $1 in
    *.cpp | *.h | *.js | *.mjs) echo "//" ;;
    *.1) echo '.\"' ;;
    *) echo "#" ;;
  esac
}

# the_line FILE: the line that must carry the identifier (1, or 2 after "#!"
# or "#compdef").
the_line() {
  case $(head -n 1 "$1") in
    '#!'* | '#compdef '*) echo 2 ;;
    *) echo 1 ;;
  esac
}

has_identifier() {
  [ "$(sed -n "$(the_line "$1")p" "$1")" = "$(comment_of "$1") $identifier" ]
}

missing=()
for source in "${sources[@]}"; do
  has_identifier "$source" || missing+=("$source")
done

if [ "${1:-}" = "--fix" ]; then
  for source in "${missing[@]}"; do
    line="$(comment_of "$source") $identifier"
    if grep -q -F "$identifier" "$source"; then
      echo "check-spdx: $source names a licence elsewhere than at its head; not changed" >&2
      continue
    fi
    if [ "$(the_line "$source")" = 2 ]; then
      { head -n 1 "$source" && echo "$line" && tail -n +2 "$source"; } >"$source.spdx"
    else
      { echo "$line" && cat "$source"; } >"$source.spdx"
    fi
    chmod --reference="$source" "$source.spdx"
    mv "$source.spdx" "$source"
    echo "check-spdx: added to $source"
  done
  exec "$0"
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "check-spdx: no \"$identifier\" at the head of (tools/check-spdx.sh --fix adds it):" >&2
  printf '  %s\n' "${missing[@]}" >&2
  exit 1
fi
echo "check-spdx: ${#sources[@]} sources name their licence"
