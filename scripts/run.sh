#!/usr/bin/env bash
# Installs what is missing, builds Vantil and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

scripts/deps.sh

cmake --preset default >/dev/null
cmake --build --preset default --target vantil
exec "$root/build/bin/vantil"
