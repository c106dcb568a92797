#!/usr/bin/env bash
# Builds the calculation core and its tests for 64-bit Windows with mingw-w64 and runs the tests under Wine.
#
# Installs what is missing (scripts/packages-windows.txt, through sudo unless you are root), builds SQLite
# from Debian's source package and GoogleTest from its Debian sources (which libgtest-dev brings) for the
# mingw host, cross-builds with cmake/mingw-w64-x86_64.cmake in build-windows/ and ends with CTest's
# summary. Wine keeps its own prefix in build-windows/wine and runs without a display. KAVITAR_JOBS sets
# the number of parallel jobs.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-windows"
deps="$build/deps"
prefix="$deps/prefix"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
jobs=${KAVITAR_JOBS:-$(nproc)}
started=$SECONDS
source "$root/scripts/apt_helpers.sh"

# --- packages, and the Debian source entry that `apt-get source` needs -----------------------------------
mapfile -t missing < <(missing_packages "$root/scripts/packages-windows.txt")

src_entry=/etc/apt/sources.list.d/debian-src.sources
add_source=0
update=0
((${#missing[@]})) && update=1
if [ ! -f "$prefix/lib/libsqlite3.a" ]; then
  # The enabled entries of every source file, in either form (one-line .list, deb822 .sources), as apt
  # reads them: "TYPE SUITE COMPONENT URI", one a line. A second deb-src entry for the archive that has
  # one already would make every later `apt-get update` warn.
  entries=$(apt-get indextargets --no-release-info --format '$(TARGET_OF) $(RELEASE) $(COMPONENT) $(REPO_URI)')
  if ! awk '$1 == "deb-src" && $2 == "bookworm" && $3 == "main" { found = 1 } END { exit !found }' <<<"$entries"; then
    add_source=1
    update=1
  elif ! apt-cache showsrc sqlite3 >/dev/null 2>&1; then
    update=1
  fi
fi
if ((add_source || update)); then
  need_root
fi
if ((add_source)); then
  # The machine's own Debian archive (the address of its bookworm main entry) and the keyring that a
  # deb822 entry of that address names.
  uri=$(awk '$1 == "deb" && $2 == "bookworm" && $3 == "main" { print $4; exit }' <<<"$entries")
  uri=${uri:-http://deb.debian.org/debian/}
  keyring=$(awk -v u="${uri%/}" 'FNR == 1 || /^[ \t]*$/ { d = 0; k = "" }
                                 /^URIs:/ { for (i = 2; i <= NF; i++) { x = $i; sub(/\/$/, "", x); if (x == u) d = 1 } }
                                 /^Signed-By: *\// { k = $2 }
                                 d && k != "" { print k; exit }' /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
  keyring=${keyring:-/usr/share/keyrings/debian-archive-keyring.gpg}
  printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\nSigned-By: %s\n' "$uri" "$keyring" |
    $sudo tee "$src_entry" >/dev/null
  echo "Added $src_entry"
fi
if ((${#missing[@]})); then
  install_packages "${missing[@]}"
elif ((update)); then
  $sudo apt-get update -qq
fi

wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver64
cross=x86_64-w64-mingw32
mkdir -p "$deps" "$prefix/include" "$prefix/lib"

# --- SQLite: the amalgamation generated from Debian's source tree, compiled for Windows --------------------
if [ ! -f "$prefix/lib/libsqlite3.a" ]; then
  echo "Building SQLite for Windows from Debian's source package"
  rm -rf "$deps/sqlite-src" "$deps/sqlite-build"
  mkdir -p "$deps/sqlite-src" "$deps/sqlite-build"
  (cd "$deps/sqlite-src" && apt-get source -qq sqlite3 >/dev/null)
  tree=$(find "$deps/sqlite-src" -mindepth 1 -maxdepth 1 -type d -name 'sqlite3-*' | head -n 1)
  (cd "$deps/sqlite-build" && "$tree/configure" --disable-tcl >/dev/null && make -s -j "$jobs" sqlite3.c >/dev/null)
  "$cross-gcc-posix" -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION \
      -c "$deps/sqlite-build/sqlite3.c" -o "$deps/sqlite-build/sqlite3.o"
  cp "$deps/sqlite-build/sqlite3.h" "$deps/sqlite-build/sqlite3ext.h" "$prefix/include/"
  "$cross-ar" rcs "$prefix/lib/libsqlite3.a.part" "$deps/sqlite-build/sqlite3.o"
  mv "$prefix/lib/libsqlite3.a.part" "$prefix/lib/libsqlite3.a"
fi

# --- RapidJSON: headers only, the same for every host -----------------------------------------------------
rapidjson=/usr/include/rapidjson
ln -sfn "$rapidjson" "$prefix/include/rapidjson"

# --- GoogleTest from its Debian sources -----------------------------------------------------------------
# The top folder of the sources that libgtest-dev brings (package googletest): GoogleTest and GoogleMock.
gtest_src=$(dpkg -L googletest | sed -n 's#/CMakeLists\.txt$##p' | sort | head -n 1)
if [ ! -f "$prefix/lib/cmake/GTest/GTestConfig.cmake" ]; then
  echo "Building GoogleTest for Windows"
  cmake -S "$gtest_src" -B "$deps/gtest-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
  cmake --build "$deps/gtest-build" -j "$jobs" >/dev/null
  cmake --install "$deps/gtest-build" >/dev/null
fi

# --- Wine: a prefix of its own, headless -------------------------------------------------------------------
export WINEPREFIX="$build/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Creating the Wine prefix"
  "$wine" wineboot --init >/dev/null 2>&1 || true
  "$wineserver" -w
fi
# One server for every program that the build and the tests start, stopped when the script ends. Wine's
# own background services start with the first program; started here, with no output attached, they
# hold no pipe of ninja or CTest open (which would wait for them for ever).
"$wineserver" -k 2>/dev/null || true # one left by an interrupted run of this script
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null || true' EXIT
"$wine" wineboot </dev/null >/dev/null 2>&1

# --- the core and its tests --------------------------------------------------------------------------------
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DKAVITAR_MINGW_PREFIX="$prefix" -DKAVITAR_CORE_ONLY=ON -DKAVITAR_BENCHMARKS=OFF
cmake --build "$build" -j "$jobs"

# The package lists cover what the build used: the cross compiler's headers and libraries, the tools, Wine,
# and the sources and headers taken from Debian's packages (RapidJSON, GoogleTest).
checked=0
if [ -f "$root/scripts/check_packages.sh" ]; then
  bash "$root/scripts/check_packages.sh" "$build" "$root/scripts/packages-windows.txt" "$root/scripts/packages.txt" \
       -- "$wine" "$wineserver" "$(command -v "$cross-g++-posix")" "$(command -v "$cross-gcc-posix")" \
       "$(command -v "$cross-ar")" "$(command -v tclsh)" "$(command -v dpkg-source)" "$(command -v make)" \
       "$rapidjson/rapidjson.h" "$gtest_src/CMakeLists.txt" || checked=1
fi

echo "Set-up and build took $((SECONDS - started)) s; the tests run under Wine."
status=0
ctest --test-dir "$build" --output-on-failure --timeout 600 -j "$jobs" || status=$?
((status)) || status=$checked
exit "$status"
