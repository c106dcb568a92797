#!/usr/bin/env bash
# Installs what is missing, builds Kavitar with its tests and runs every test: the full build, then the
# calculation core again under AddressSanitizer and UndefinedBehaviorSanitizer. A failing test of the first
# run does not skip the second; the script fails when either run had a failure. After each build, the
# package check confirms that scripts/packages.txt covers what the build and its tests used. Under CI (the
# variable CI set), a compiler warning in the project's own code fails both builds (KAVITAR_WERROR).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
jobs=${KAVITAR_JOBS:-$(nproc)}
failed=0
werror=OFF
[ -z "${CI:-}" ] || werror=ON

cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVITAR_WERROR=$werror
cmake --build "$root/build" -j "$jobs"
# The tools the tests run, and Qt's own translations that the program loads.
test_programs=(pdfinfo pdftotext pdffonts pdfimages sh /usr/share/qt6/translations/qtbase_en.qm)
bash "$root/scripts/check_packages.sh" "$root/build" "$root/scripts/packages.txt" -- "${test_programs[@]}" ||
  failed=1
ctest --test-dir "$root/build" --output-on-failure -j "$jobs" || failed=1

cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
      -DKAVITAR_SANITIZE=ON -DKAVITAR_CORE_ONLY=ON -DKAVITAR_BENCHMARKS=OFF -DKAVITAR_WERROR=$werror
cmake --build "$root/build-asan" -j "$jobs"
bash "$root/scripts/check_packages.sh" "$root/build-asan" "$root/scripts/packages.txt" || failed=1
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" || failed=1

if ((failed)); then
  echo "Some tests failed (see above)." >&2
fi
exit "$failed"
