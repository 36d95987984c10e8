#!/usr/bin/env bash
# The installed front end end to end: each worked example's report prints its tree exactly,
# and an unknown command fails with a usage message.
set -euo pipefail
cli="$1"
data="$2"
for example in desktop laptop; do
  "$cli" tree --report "$data/$example.report" --host EXAMPLE-PC --ip 192.0.2.10 | cmp - "$data/$example.tree.txt"
done
if "$cli" frobnicate 2>/tmp/rigview-cli-err.$$; then echo "unknown command accepted"; exit 1; fi
grep -q "usage:" /tmp/rigview-cli-err.$$ && rm -f /tmp/rigview-cli-err.$$
echo "cli examples: 3 passed, 0 failed"
