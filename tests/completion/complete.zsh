#!/usr/bin/env zsh
# SPDX-License-Identifier: MIT
# complete.zsh DIR WORD...: what zsh's completion system offers for the last
# WORD of the command line "WORD...", one candidate a line. DIR holds
# _greltix-lib; an interactive zsh started in a pseudo-terminal puts DIR on
# $fpath, runs compinit as a user's .zshrc does, and completes the line at a
# Tab. Fails when compinit does not take _greltix-lib for greltix-lib.
emulate -R zsh
zmodload zsh/zpty || exit 2
[[ $# -ge 2 ]] || { print -u2 "usage: complete.zsh DIR WORD..."; exit 2; }
dir=${1:A}
shift
hits=$(mktemp "${TMPDIR:-/tmp}/greltix-zsh.XXXXXX") || exit 2
trap 'rm -f $hits $hits.done; zpty -d shell 2>/dev/null' EXIT

# The words as typed: each quoted, the last one open where the Tab lands.
typed=
for word in "${@[1,-2]}"; do typed+="${(q-)word} "; done
[[ -n $@[-1] ]] && typed+=${(q-)@[-1]}

zpty shell zsh -f -i || exit 2
# read_until TEXT: the terminal's output up to TEXT, within 20 seconds.
output=
read_until() {
  local chunk deadline=$((SECONDS + 20))
  while [[ $output != *${~1}* ]] && (( SECONDS < deadline )); do
    chunk=
    zpty -r -t shell chunk && output+=$chunk || sleep 0.02
  done
  [[ $output == *${~1}* ]] || { print -u2 "complete.zsh: zsh did not answer: $output"; exit 2; }
}
# compinit as a user's .zshrc runs it. Every candidate a completion function
# adds (not those it only asks compadd to filter, with -O, -A or -D) also
# goes to $hits; the Tab key completes and then leaves $hits.done.
zpty -w shell "unsetopt auto_list list_beep; PROMPT='> '; fpath=(${(q)dir} \$fpath); autoload -Uz compinit && compinit -u -D"
zpty -w shell "compadd() { if [[ \${(M)@:#-[[:alpha:]]#[OAD]} ]]; then builtin compadd \"\$@\"; return; fi; local -a found; builtin compadd -A found \"\$@\"; (( \$#found )) && print -rl -- \$found >>${(q)hits}; builtin compadd \"\$@\"; }"
zpty -w shell "tab-and-mark() { zle complete-word; : >${(q)hits}.done; }; zle -N tab-and-mark; bindkey '^I' tab-and-mark"
zpty -w shell "print -r -- \"regis\"\"tered:\${_comps[greltix-lib]}:\""
read_until 'registered:*:'
[[ $output == *registered:_greltix-lib:* ]] ||
  { print -u2 "complete.zsh: compinit did not take _greltix-lib for greltix-lib"; exit 1; }
zpty -n -w shell "$typed"$'\t'
deadline=$((SECONDS + 20))
while [[ ! -e $hits.done ]] && (( SECONDS < deadline )); do
  zpty -r -t shell chunk || sleep 0.02
done
[[ -e $hits.done ]] || { print -u2 "complete.zsh: the Tab did not complete"; exit 2; }
cat $hits
