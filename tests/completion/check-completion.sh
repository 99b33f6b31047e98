#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The completions of greltix-lib for bash, zsh and fish offer the same words
# for the same command lines, in a directory with a copy of the sample:
#   bash: the completion file sourced, its function called as bash calls it;
#   zsh:  an interactive zsh whose compinit finds _greltix-lib on $fpath, a
#         Tab pressed at the end of the line (complete.zsh);
#   fish: complete -C with the file on $fish_complete_path.
# Usage: check-completion.sh --program DIR --sample DIR --bash FILE --zsh DIR --fish DIR [--require-all]
# (DIR of --program holds greltix-lib.) A shell that is not installed is left
# out, and the exit status is then 77 (CTest's skip), unless --require-all
# makes that a failure.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

program= sample= bash_file= zsh_dir= fish_dir= require_all=no
while [ $# -gt 0 ]; do
  case $1 in
    --program) program=$(cd "$2" && pwd); shift 2 ;;
    --sample) sample=$(cd "$2" && pwd); shift 2 ;;
    --bash) bash_file=$(cd "$(dirname "$2")" && pwd)/$(basename "$2"); shift 2 ;;
    --zsh) zsh_dir=$(cd "$2" && pwd); shift 2 ;;
    --fish) fish_dir=$(cd "$2" && pwd); shift 2 ;;
    --require-all) require_all=yes; shift ;;
    *) echo "check-completion: unknown argument $1" >&2; exit 2 ;;
  esac
done
[ -x "$program/greltix-lib" ] && [ -f "$sample/LEVEL1.PHD" ] && [ -f "$bash_file" ] &&
  [ -f "$zsh_dir/_greltix-lib" ] && [ -f "$fish_dir/greltix-lib.fish" ] ||
  { echo "usage: check-completion.sh --program DIR --sample DIR --bash FILE --zsh DIR --fish DIR [--require-all]" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/greltix-completion.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The sample, a directory, a level whose suffix is in lower case, and a file
# of no kind the tool reads.
cp "$sample/GYM.PHD" "$sample/LEVEL1.PHD" "$sample/user.mod" "$work/"
mkdir "$work/pictures"
: >"$work/demo.tub"
: >"$work/notes.txt"
cd "$work"
export PATH="$program:/usr/bin:/bin"
export HOME="$work"

# WORDS after greltix-lib, the last one being completed -> what is offered.
cases=(
  "export export-entry|ex"
  "help|h"
  "--help --version|--"
  "add-colour add-texture|help add"
  "GYM.PHD LEVEL1.PHD demo.tub pictures|export ''"
  "LEVEL1.PHD|export L"
  "|export LEVEL1.PHD LE"
  "--page --palette|export LEVEL1.PHD --pa"
  "|export LEVEL1.PHD --page ''"
  "/G /L /P /S /T|preview LEVEL1.PHD /"
  "pictures|preview LEVEL1.PHD --pictures ''"
  "pictures user.mod|preview LEVEL1.PHD --library ''"
  "pictures user.mod|check ''"
  "--level|add-texture user.mod D1.mod --image a.png --le"
  "GYM.PHD LEVEL1.PHD demo.tub notes.txt pictures user.mod|add-colour user.mod c.org --bytes ''"
  "|rename user.mod D1.org ''"
  "GYM.PHD LEVEL1.PHD demo.tub pictures|derive LEVEL1.PHD ''"
  "pictures user.mod|derive LEVEL1.PHD LEVEL1.PHD /T -o ''"
  "GYM.PHD LEVEL1.PHD demo.tub pictures|revert LEVEL1.PHD -o ''"
  "GYM.PHD LEVEL1.PHD demo.tub pictures|textures ''"
)

# offered_by SHELL WORDS...: the words offered, sorted, once each, a
# directory's trailing slash dropped, on one line.
offered_by() {
  local shell=$1
  shift
  case $shell in
    bash)
      bash --norc --noprofile -c '
        source "$0"
        COMP_WORDS=("$@")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        _greltix_lib
        [ ${#COMPREPLY[@]} -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}"' "$bash_file" greltix-lib "$@"
      ;;
    zsh) zsh -f "$here/complete.zsh" "$zsh_dir" greltix-lib "$@" ;;
    fish)
      fish --no-config -c '
        set -p fish_complete_path $argv[1]
        set -l line (string join " " -- (string escape -- $argv[2..-2]))
        if test -n "$argv[-1]"
          set line "$line "(string escape -- $argv[-1])
        else
          set line "$line "
        end
        # (string replace fails when no line had a description to drop.)
        complete -C"$line" | string replace -r "\t.*" ""
        true' "$fish_dir" greltix-lib "$@"
      ;;
  esac | sed 's,/$,,' | LC_ALL=C sort -u | tr '\n' ' ' | sed 's/ $//'
}

passed=0 failed=0 missing=()
for shell in bash zsh fish; do
  if ! command -v "$shell" >/dev/null; then
    missing+=("$shell")
    continue
  fi
  for case in "${cases[@]}"; do
    expected=${case%%|*}
    eval "words=(${case#*|})"
    if got=$(offered_by "$shell" "${words[@]}") && [ "$got" = "$expected" ]; then
      passed=$((passed + 1))
    else
      failed=$((failed + 1))
      echo "FAIL $shell: \"greltix-lib ${case#*|}\" offers \"$got\", not \"$expected\"" >&2
    fi
  done
done

echo "completion: $passed passed, $failed failed"
if [ ${#missing[@]} -gt 0 ]; then
  echo "completion: ${missing[*]} not installed, left out" >&2
  [ "$require_all" = yes ] && exit 1
  [ "$failed" -eq 0 ] && exit 77
fi
[ "$failed" -eq 0 ]
