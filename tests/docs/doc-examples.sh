#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the shell examples of Markdown pages and compares what they print with
# what the page shows.
#
# Usage: doc-examples.sh --programs DIR --sample DIR [PAGE.md...]
# (no page: README.md and doc/*.md of the current directory, as they are now)
#
# An example is a fenced block right after the line
#   <!-- example -->          (runs in the page's session)
#   <!-- example: fresh -->   (starts a new session first)
# A session is a directory of its own that starts with a copy of the sample
# in sample/; the examples of a page run in it one after another, in one
# shell, so a `cd` or a file one leaves holds for the next. The programs of
# --programs come first on PATH; there is no terminal and no standard input.
#   - In a block with "$ " prompts, each prompt's line is a command (a line
#     ending in \ goes on to the next one), and the lines below it, up to the
#     next prompt, are what it prints on standard output and error together.
#     A line "..." alone stands for any number of lines; a line end CR LF is
#     taken as LF. A command shown without output must exit with status 0.
#   - A block without prompts is one script, which must exit with status 0.
# Blocks without the marker are not run.
set -euo pipefail

programs= sample=
pages=()
while [ $# -gt 0 ]; do
  case $1 in
    --programs) programs=$(cd "$2" && pwd); shift 2 ;;
    --sample) sample=$(cd "$2" && pwd); shift 2 ;;
    -*) echo "doc-examples: unknown option $1" >&2; exit 2 ;;
    *) pages+=("$1"); shift ;;
  esac
done
[ -n "$programs" ] && [ -n "$sample" ] ||
  { echo "usage: doc-examples.sh --programs DIR --sample DIR [PAGE.md...]" >&2; exit 2; }
[ ${#pages[@]} -gt 0 ] || pages=(README.md doc/*.md)

work=$(mktemp -d "${TMPDIR:-/tmp}/greltix-doc-examples.XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL $1" >&2
  failures=$((failures + 1))
}

# The steps of a session: step N is a command or a script, $work/step.N, with
# the page's line in where[N], and the output it must print in
# $work/expected.N when shows[N] is yes.
declare -a where shows
steps=0
add_step() { # LINE TEXT
  steps=$((steps + 1))
  where[steps]=$1
  shows[steps]=no
  printf '%s\n' "$2" >"$work/step.$steps"
  : >"$work/expected.$steps"
}
add_output() { # TEXT
  shows[steps]=yes
  printf '%s\n' "$1" >>"$work/expected.$steps"
}

# run_session PAGE: runs the steps gathered, in a new directory, and checks them.
sessions=0
run_session() {
  local page=$1 dir script i status
  [ "$steps" -gt 0 ] || return 0
  sessions=$((sessions + 1))
  dir="$work/session-$sessions"
  mkdir -p "$dir/sample"
  cp "$sample"/* "$dir/sample/"
  script="$work/session-$sessions.sh"
  {
    echo "cd \"\$1\" || exit 99"
    for ((i = 1; i <= steps; i++)); do
      echo ": >\"\$2/reached.$i\""
      echo "{"
      cat "$work/step.$i"
      echo "} >\"\$2/output.$i\" 2>&1 </dev/null"
      echo "echo \$? >\"\$2/status.$i\""
    done
  } >"$script"
  rm -f "$work"/reached.* "$work"/output.* "$work"/status.*
  status=0
  # A new session: greltix then has no terminal to draw on.
  (cd "$dir" && timeout 900 setsid -w env -i PATH="$programs:/usr/bin:/bin" HOME="$dir" LC_ALL=C.UTF-8 TZ=UTC \
    TERM=dumb bash --norc --noprofile "$script" "$dir" "$work" </dev/null >"$work/session.log" 2>&1) || status=$?
  for ((i = 1; i <= steps; i++)); do
    if [ ! -f "$work/status.$i" ]; then
      if [ -f "$work/reached.$i" ]; then
        fail "$page:${where[i]}: the example ended its session (status $status): $(head -c 300 "$work/output.$i" 2>/dev/null)"
      else
        fail "$page:${where[i]}: not run: an example before it ended the session"
      fi
    elif [ "${shows[i]}" = yes ]; then
      if ! awk -f "$(dirname "$0")/matches-shown.awk" "$work/expected.$i" "$work/output.$i"; then
        fail "$page:${where[i]}: $(head -1 "$work/step.$i") prints other lines than the page shows:"$'\n'"$(
          tr -d '\r' <"$work/output.$i" | diff -u --label shown --label printed "$work/expected.$i" - || true)"
      fi
    elif [ "$(cat "$work/status.$i")" != 0 ]; then
      fail "$page:${where[i]}: $(head -1 "$work/step.$i") exits with status $(cat "$work/status.$i"):"$'\n'"$(head -c 600 "$work/output.$i")"
    fi
  done
  examples=$((examples + steps))
  steps=0
}

examples=0
fence='^ *(```|~~~)'
for page in "${pages[@]}"; do
  [ -f "$page" ] || { fail "$page: no such page"; continue; }
  steps=0
  state=text # text, marked (after a marker), example, other (an unmarked block)
  number=0
  block=() block_line=0
  while IFS= read -r line || [ -n "$line" ]; do
    number=$((number + 1))
    case $state in
      text | marked)
        if [[ $line =~ ^\<!--\ example(:\ fresh)?\ --\>$ ]]; then
          [ "$state" = marked ] && fail "$page:$number: a marker follows a marker"
          [ -n "${BASH_REMATCH[1]}" ] && run_session "$page"
          state=marked
        elif [[ $line =~ $fence ]]; then
          if [ "$state" = marked ]; then
            state=example block=() block_line=$number
          else
            state=other
          fi
        elif [ "$state" = marked ] && [ -n "${line//[[:space:]]/}" ]; then
          fail "$page:$number: the example marker above is not followed by a fenced block"
          state=text
        fi
        ;;
      other)
        [[ $line =~ $fence ]] && state=text
        ;;
      example)
        if [[ ! $line =~ $fence ]]; then
          block+=("$line")
          continue
        fi
        state=text
        prompts=no
        for text in "${block[@]}"; do [[ $text == '$ '* ]] && prompts=yes; done
        if [ "$prompts" = no ]; then
          printf -v script '%s\n' "${block[@]}"
          add_step "$((block_line + 1))" "${script%$'\n'}"
          continue
        fi
        command= command_line=0 started=no
        for ((k = 0; k < ${#block[@]}; k++)); do
          text=${block[k]}
          if [ -n "$command" ]; then # a command going on from the line above
            text=${text#> }
            command+=$'\n'$text
            [[ $text == *\\ ]] || { add_step "$command_line" "$command"; command=; }
          elif [[ $text == '$ '* ]]; then
            started=yes command_line=$((block_line + 1 + k))
            text=${text#\$ }
            if [[ $text == *\\ ]]; then command=$text; else add_step "$command_line" "$text"; fi
          elif [ "$started" = yes ]; then
            add_output "$text"
          else
            fail "$page:$((block_line + 1 + k)): output before the example's first \$ command"
          fi
        done
        [ -z "$command" ] || fail "$page:$command_line: the command goes on past the end of its block"
        ;;
    esac
  done <"$page"
  [ "$state" = example ] && fail "$page:$block_line: the example's block is not closed"
  [ "$state" = marked ] && fail "$page:$number: the last marker is followed by no block"
  run_session "$page"
done

echo "doc-examples: $examples commands and scripts in $sessions sessions of ${#pages[@]} pages, $failures failed"
[ "$failures" -eq 0 ]
