#!/bin/sh
# No function or object of ours is defined both in one of our modules and in a program that loads
# it: the codec module holds only Qt's codecs over plain buffers, the chart module only the
# painting, the programs everything else. What a module leaves undefined of ours, each program
# exports to it, so the module's load (RTLD_NOW) finds every symbol it needs.
# usage: check-symbols.sh MODULE PROGRAM...
set -eu
module=$1
shift

# The code and data our sources define in a binary: its full symbol table's strong definitions
# that are ours. Weak ones are what a header makes wherever it is used (inline functions, the
# standard containers over our types, which an unoptimised build leaves out of line on both
# sides); type descriptors the undefined-behaviour sanitizer makes for the table's function types
# likewise. Neither is a second copy of one of our sources.
ours() {
    nm -C --defined-only "$1" | awk '$2 ~ /^[TtDdBbRr]$/ { $1 = ""; $2 = ""; sub(/^  /, ""); print }' |
        grep 'velmora::' | grep -v '^typeinfo \(name \)\?for ' | sort -u
}

# The dynamic symbols of ours a binary needs from elsewhere, or offers to others (mangled).
needed() {
    nm -D --undefined-only "$1" | awk '{ print $NF }' | grep 'velmora' | sed 's/@.*//' | sort -u || true
}
offered() {
    nm -D --defined-only "$1" | awk '{ print $NF }' | grep 'velmora' | sed 's/@.*//' | sort -u || true
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
ours "$module" > "$tmp/module"
[ -s "$tmp/module" ] || { echo "no symbols of ours found in $module"; exit 1; }
needed "$module" > "$tmp/needed"
status=0
for program in "$@"; do
    ours "$program" > "$tmp/program"
    [ -s "$tmp/program" ] || { echo "no symbols of ours found in $program"; exit 1; }
    if comm -12 "$tmp/module" "$tmp/program" > "$tmp/both" && [ -s "$tmp/both" ]; then
        echo "defined both in $module and in $program:"
        cat "$tmp/both"
        status=1
    fi
    offered "$program" > "$tmp/offered"
    if comm -23 "$tmp/needed" "$tmp/offered" > "$tmp/missing" && [ -s "$tmp/missing" ]; then
        echo "needed by $module but not exported by $program:"
        c++filt < "$tmp/missing"
        status=1
    fi
done
exit $status
