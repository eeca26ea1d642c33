#!/usr/bin/env bash
# Installs what is missing, builds Vantil and runs every test, then builds the core under
# AddressSanitizer and UndefinedBehaviorSanitizer and runs the core tests again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/deps.sh

cmake --preset default >/dev/null
cmake --build --preset default
ctest --preset default

cmake --preset asan >/dev/null
cmake --build --preset asan
ctest --preset asan -L core
