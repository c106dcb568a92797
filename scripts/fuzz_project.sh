#!/bin/sh
# Fuzzes the project reader (UTF-8 check, JSON reading, normalisation, and the writer's round trip) with
# libFuzzer under AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   scripts/fuzz_project.sh [seconds] [libFuzzer options...]   fuzz (default 600 s)
#   scripts/fuzz_project.sh merge                              fold new finds into tests/fuzz/project_corpus
#   scripts/fuzz_project.sh replay FILE...                     run single inputs (a crash file, say)
#
# Needs clang++ and libclang-rt (Debian: clang, libclang-rt-14-dev). Works in build-fuzz/ (or $KAVITAR_FUZZ_DIR):
# new inputs collect in build-fuzz/corpus, crashes as build-fuzz/crash-*. The stored corpus under tests/ is
# replayed by the ordinary test suite (test_project_corpus).
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
OUT=${KAVITAR_FUZZ_DIR:-$ROOT/build-fuzz}
CXX=${CXX_FUZZ:-clang++}
JOBS=${JOBS:-6}
CORPUS=$ROOT/tests/fuzz/project_corpus
FLAGS="-std=c++20 -g -O1 -fno-omit-frame-pointer -ffp-contract=off -fsanitize=address,undefined
       -fno-sanitize-recover=undefined -fsanitize-ignorelist=$ROOT/tests/fuzz/ubsan_ignore.txt -I$ROOT"

mkdir -p "$OUT/obj" "$OUT/corpus"

# The Qt-free core as a static library with coverage: the linker takes only what the reader needs.
ls "$ROOT"/core/*.cpp |
    xargs -P "$JOBS" -I{} sh -c '
        obj="$1/obj/$(basename "$2" .cpp).o"
        if [ ! -f "$obj" ] || [ "$2" -nt "$obj" ] || [ -n "$(find "$3/core" "$3/tests/fuzz" -newer "$obj" -name "*.[ht]*")" ]; then
            $4 $5 -fsanitize=fuzzer-no-link -c "$2" -o "$obj" || { echo "skipped $2" >&2; rm -f "$obj"; }
        fi' sh "$OUT" {} "$ROOT" "$CXX" "$FLAGS"
rm -f "$OUT/libcore_fuzz.a"
ar rcs "$OUT/libcore_fuzz.a" "$OUT"/obj/*.o
$CXX $FLAGS -fsanitize=fuzzer "$ROOT/tests/fuzz/fuzz_project.cpp" "$OUT/libcore_fuzz.a" -lsqlite3 \
    -o "$OUT/fuzz_project"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

case "${1:-}" in
merge)
    mkdir -p "$OUT/merged"
    "$OUT/fuzz_project" -merge=1 -max_len=8192 "$CORPUS" "$OUT/corpus"
    ;;
replay)
    shift
    "$OUT/fuzz_project" "$@"
    ;;
*)
    SECONDS_TO_RUN=${1:-600}
    [ $# -gt 0 ] && shift
    cd "$OUT"
    "$OUT/fuzz_project" -max_total_time="$SECONDS_TO_RUN" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
        -dict="$ROOT/tests/fuzz/project.dict" "$@" "$OUT/corpus" "$CORPUS"
    ;;
esac
