# SPDX-License-Identifier: MIT
# fish completion for greltix-lib, the same as the bash completion beside it:
# its commands, each command's options, the set options /T /P /S /L /G, and
# file names by the kind of file a word takes (levels, libraries, PNG images,
# directories, any file), all read from the usage lines of the program's own
# --help. Installed as share/fish/vendor_completions.d/greltix-lib.fish.

# __greltix_lib_help PROGRAM [COMMAND]: the help text, kept for the session.
function __greltix_lib_help --argument-names program command
    set -l cache __greltix_lib_help_(string escape --style=var -- "$program $command")
    if not set -q $cache
        if test -n "$command"
            set -g $cache ($program $command --help 2>/dev/null)
        else
            set -g $cache ($program --help 2>/dev/null)
        end
    end
    printf '%s\n' $$cache
end

# __greltix_lib_prefixed WORD CANDIDATE...: the candidates that start with WORD.
function __greltix_lib_prefixed --argument-names word
    set -l length (string length -- "$word")
    for candidate in $argv[2..-1]
        test (string sub --length $length -- $candidate) = "$word"; and printf '%s\n' $candidate
    end
end

# __greltix_lib_files KIND WORD: the names WORD begins that a word of that
# kind may be (directories, with their slash, for every kind that is a file).
function __greltix_lib_files --argument-names kind word
    # derive's two levels and revert's copy are levels; a painted page an image.
    switch $kind
        case ORIGINAL CHANGED OUTPUT
            set kind LEVEL
        case IMAGE.png
            set kind FILE.png
    end
    set -l pattern
    switch $kind
        case DIR
            set pattern '^$'
        case FILE
            set pattern ''
        case LEVEL
            set pattern '\.(phd|tub)$'
        case LIBRARY
            set pattern '\.mod$'
        case FILE.png
            set pattern '\.png$'
        case '*'
            return 1 # a number or an entry name: nothing to offer
    end
    for name in $word*
        if test -d $name
            printf '%s/\n' $name
        else if string match -q -r -i -- $pattern $name
            printf '%s\n' $name
        end
    end
end

function __greltix_lib_complete
    set -l words (commandline -opc)
    set -l cur (commandline -ct)
    set -l program $words[1]
    set -l commands (__greltix_lib_help $program | sed -n '/^commands:$/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p')
    set -l cword (count $words)
    if test $cword -eq 1
        __greltix_lib_prefixed "$cur" $commands help --help --version
        return
    end
    set -l command $words[2]
    if test "$command" = help
        test $cword -eq 2; and __greltix_lib_prefixed "$cur" $commands
        return
    end
    contains -- $command $commands; or return

    # The usage lines: "--option PLACEHOLDER" (or "-o PLACEHOLDER") takes a value
    # of that kind; any other word is a switch, the set options, or the first
    # line's arguments in order.
    set -l takes_option
    set -l takes_kind
    set -l arguments
    set -l options
    set -l sets no
    set -l first yes
    for line in (__greltix_lib_help $program $command | sed -n 's/^usage: greltix-lib //p; s/^       greltix-lib //p')
        set -l parts (string split --no-empty ' ' -- (string replace --all --regex '[][()|]' ' ' -- $line))
        set -l i 2
        while test $i -le (count $parts)
            set -l word $parts[$i]
            set -l next $parts[(math $i + 1)]
            if string match -q -r -- '^-.' $word
                contains -- $word $options; or set -a options $word
                if string match -q -r -- '^[A-Z]' "$next"
                    set -a takes_option $word
                    # The usage calls it a FILE; it is a library all the same.
                    if test $word = --library
                        set -a takes_kind LIBRARY
                    else
                        set -a takes_kind $next
                    end
                    set i (math $i + 1)
                end
            else if string match -q -- '/*' $word
                set sets yes
            else if test $first = yes
                set -a arguments $word
            end
            set i (math $i + 1)
        end
        set first no
    end

    # Where the word being completed stands: after which option, as which argument.
    set -l position 0
    set -l ended no
    set -l previous
    set -l i 3
    while test $i -le $cword
        set -l word $words[$i]
        set previous
        if test $ended = yes
            set position (math $position + 1)
        else if test "$word" = --
            set ended yes
        else if string match -q -r -- '^-.' $word
            if contains -- $word $takes_option
                test $i -eq $cword; and set previous $word
                set i (math $i + 1)
            end
        else if test $sets = yes; and string match -q -- '/*' $word
        else
            set position (math $position + 1)
        end
        set i (math $i + 1)
    end

    if test -n "$previous"
        __greltix_lib_files $takes_kind[(contains --index -- $previous $takes_option)] "$cur"
    else if test $ended = no; and string match -q -- '-*' "$cur"
        __greltix_lib_prefixed "$cur" $options --help --
    else if test $ended = no -a $sets = yes; and string match -q -- '/*' "$cur"
        __greltix_lib_prefixed "$cur" /T /P /S /L /G
    else if test $position -lt (count $arguments)
        __greltix_lib_files $arguments[(math $position + 1)] "$cur"
    end
end

complete --command greltix-lib --no-files --arguments '(__greltix_lib_complete)'
