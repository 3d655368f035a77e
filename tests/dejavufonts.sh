#!/usr/bin/env bash
# Checks that the font configuration of the tests' second run, given in
# FONTCONFIG_FILE, leaves DejaVu and nothing else; says what it found when not.
#   dejavufonts.sh FC_LIST
set -euo pipefail
fc_list=$1
config=${FONTCONFIG_FILE:?FONTCONFIG_FILE names the configuration to check}

fonts=$("$fc_list" --format '%{family[0]}\t%{file}\n' | sort -u)
if [ -z "$fonts" ]; then
    echo "FAIL: $config leaves no font at all, so the second run would draw with" >&2
    echo "none; DejaVu (fonts-dejavu-core) is missing or the configuration rejects it." >&2
    exit 1
fi
others=$(grep -v '^DejaVu' <<<"$fonts" || true)
if [ -n "$others" ]; then
    echo "FAIL: $config leaves fonts other than DejaVu, so the second run is not" >&2
    echo "the machine with DejaVu alone that it stands for: what it draws with them" >&2
    echo "proves nothing about a machine without them. Reject them in the" >&2
    echo "configuration. Family and file of each:" >&2
    sed 's/^/  /' <<<"$others" >&2
    exit 1
fi
echo "PASS: only DejaVu is left: $(cut -f1 <<<"$fonts" | sort -u | paste -sd, -)"
