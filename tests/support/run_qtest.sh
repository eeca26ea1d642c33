#!/usr/bin/env bash
# Runs one Qt Test program for CTest. Qt Test exits 0 when it skipped functions; here a program
# that skipped any exits 77, which CTest reports as a skip, so a missing tool or a refused mount
# shows instead of passing unseen. Failures keep their own exit code.
#
# With --volumes first, the program runs in a user and mount namespace of its own (unshare -rm),
# where it may mount its small file systems without root and without touching the host's mounts.
set -uo pipefail

namespace=()
if [[ ${1:-} == --volumes ]]; then
    shift
    if unshare -rm true 2>/dev/null; then
        namespace=(unshare -rm)
    fi
fi

output=$(mktemp)
trap 'rm -f "$output"' EXIT
"${namespace[@]}" "$@" 2>&1 | tee "$output"
code=${PIPESTATUS[0]}
if ((code == 0)) && grep -q '^SKIP   : ' "$output"; then
    exit 77
fi
exit "$code"
