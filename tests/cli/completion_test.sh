#!/usr/bin/env bash
# The bash completion of ravelpin-cli offers the values of an option given as
# "--option value" and as "--option=value", the options themselves, and files.
set -u
source "$1"
compopt() { :; } # only a running completion may change its options
failures=0

# complete WORDS...: completes the last word as bash would, the line cut at
# "=" as bash cuts it.
complete_line() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _ravelpin_cli
}

expect() {
    local want=$1
    shift
    complete_line "$@"
    if [ "${COMPREPLY[*]-}" != "$want" ]; then
        echo "FAIL: $* gave \"${COMPREPLY[*]-}\", expected \"$want\""
        failures=$((failures + 1))
    fi
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
touch board.wiring board.net

expect "1Ko 16Ko 128Ko 1Mo 16Mo" ravelpin-cli --capacity 1
expect "1Ko 16Ko 128Ko 1Mo 16Mo" ravelpin-cli --capacity = 1
expect "256o 512o 1Ko 2Ko 4Ko 8Ko 16Ko 32Ko 64Ko 128Ko 256Ko 512Ko 1Mo 2Mo 4Mo 8Mo 16Mo" ravelpin-cli --capacity =
expect "srec s19 s28 s37" ravelpin-cli -O s
expect "srec s19 s28 s37" ravelpin-cli --output-format = s
expect "mirror" ravelpin-cli --fill = m
expect "board.wiring" ravelpin-cli --wiring = board.w
expect "board.net" ravelpin-cli --from-netlist board.n
expect "--verify --version" ravelpin-cli --ver
expect "" ravelpin-cli --address = A

[ "$failures" -eq 0 ] || exit 1
echo "completion: every case completed as expected"
