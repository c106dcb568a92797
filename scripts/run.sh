#!/usr/bin/env bash
# Installs what is missing, builds Kavitar and starts it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j "${KAVITAR_JOBS:-$(nproc)}"
exec "$root/build/kavitar/kavitar" "$@"
