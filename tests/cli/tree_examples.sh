#!/usr/bin/env bash
# The installed front end end to end: each worked example's report prints its tree exactly,
# and an unknown command fails with a usage message.
set -euo pipefail
cli="$1"
data="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
for example in desktop laptop; do
  "$cli" tree --report "$data/$example.report" --host EXAMPLE-PC --ip 192.0.2.10 | cmp - "$data/$example.tree.txt"
done
status=0
"$cli" frobnicate 2>"$out/err" || status=$?
if [ "$status" -eq 0 ]; then echo "unknown command accepted"; exit 1; fi
if ! grep -q "usage:" "$out/err"; then echo "unknown command gave no usage message"; exit 1; fi
