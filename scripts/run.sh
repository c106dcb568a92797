#!/usr/bin/env bash
# Installs what is missing, builds Kavitar and starts it. Only the program and its folder are built (the
# tests and benchmarks are scripts/test.sh's), so the first window comes soon on a fresh checkout.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j "${KAVITAR_JOBS:-$(nproc)}" --target kavitar
exec "$root/build/kavitar/kavitar" "$@"
