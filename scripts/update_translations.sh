#!/bin/sh
# Refreshes i18n/kavitar_en.ts from the translatable texts of the calculation core and the painters (their
# default tables and messages, marked with KAVITAR_TRANSLATE_NOOP), the interface code and the forms. Run it by hand after a
# text changes, then translate every message it leaves unfinished; the test gui.test_translations fails
# until the file matches the sources and every message is translated.
#
# With an argument, the messages go to that .ts file instead (the test compares such a fresh extraction
# with the repository's file).
set -eu
repo=$(cd "$(dirname "$0")/.." && pwd)
ts=${1:-$repo/i18n/kavitar_en.ts}
case $ts in /*) ;; *) ts=$(pwd)/$ts ;; esac
cd "$repo"
LUPDATE=${LUPDATE:-/usr/lib/qt6/bin/lupdate}
exec "$LUPDATE" -silent -tr-function-alias QT_TRANSLATE_NOOP+=KAVITAR_TRANSLATE_NOOP \
    -extensions cpp,h,ui -locations none -no-obsolete -source-language bs -target-language en \
    core render gui ui main.cpp -ts "$ts"
