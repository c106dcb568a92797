#!/usr/bin/env bash
# Checks that the package lists cover what a build and its tests use, so that a fresh Debian machine that
# installs only the listed packages can build and test as this one did:
#
#   bash scripts/check_packages.sh BUILD_DIR LIST [LIST...] [-- PROGRAM...]
#
# The files used are gathered from the build folder:
#   - the CMake package config files in the folders named by the *_DIR entries of CMakeCache.txt, and every
#     file outside the source and build folders that build.ninja names (the CMake files read at configure
#     time, the libraries linked, the build-time tools such as moc and lrelease, the report fonts copied);
#   - the compiler and the other build tools CMakeCache.txt names;
#   - the headers the compiler read (ninja -t deps);
#   - the shared libraries of the built ELF executables (ldd; other files, a Windows .exe say, are skipped);
#   - the PROGRAMs given after "--": the tools the tests run, by name (looked up in PATH) or path, and
#     other files used at run time, by path.
# Each file is mapped to the Debian package that installed it (dpkg's own file lists). Each package must be
# listed in a LIST, or be reachable from the listed packages through hard dependencies (apt-cache depends
# --recurse without recommends and suggests). Where a dependency offers alternatives, the first one counts,
# which apt installs on a machine that has none of them; a virtual package counts as any of its providers.
#
# Exempt is what every Debian system has: the Essential packages and apt, with their hard dependencies
# (among them the C and C++ runtime: libc6, libgcc-s1, libstdc++6).
#
# Exit code 0 when everything is covered; 1 naming each missing package and the files that need it; 2 on
# wrong use or when the package information cannot be read.
set -euo pipefail

usage() {
  echo "usage: $0 BUILD_DIR LIST [LIST...] [-- PROGRAM...]" >&2
  exit 2
}
fail_setup() {
  echo "check_packages: $*" >&2
  exit 2
}

(($# >= 2)) || usage
build=$(cd "$1" && pwd) || usage
shift
lists=()
while (($#)) && [[ $1 != -- ]]; do
  lists+=("$1")
  shift
done
(($#)) && shift
programs=("$@")
((${#lists[@]})) || usage
for l in "${lists[@]}"; do
  [[ -f $l ]] || fail_setup "no package list $l"
done

[[ -f $build/CMakeCache.txt ]] || fail_setup "no CMakeCache.txt in $build"
source_dir=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
[[ -n $source_dir ]] || fail_setup "CMakeCache.txt in $build names no source folder"
command -v dpkg-query >/dev/null && command -v apt-cache >/dev/null || fail_setup "dpkg and apt are needed"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
used=$work/used # "file<TAB>what needs it", one a line
: >"$used"
problems=$work/problems
: >"$problems"

# Absolute paths outside the source and build folders, existing regular files (folders are skipped: a
# folder can belong to several packages).
outside() {
  awk -F'\t' -v b="$build/" -v s="$source_dir/" 'index($1, b) != 1 && index($1, s) != 1' |
    while IFS=$'\t' read -r f why; do
      if [[ -f $f ]]; then printf '%s\t%s\n' "$f" "$why"; fi
    done
}

# CMake package config files and build tools named by the cache.
while IFS= read -r line; do
  key=${line%%:*}
  value=${line#*=}
  if [[ $key == *_DIR && -d $value && $value == /* ]]; then
    for f in "$value"/*Config.cmake "$value"/*-config.cmake; do
      if [[ -f $f ]]; then printf '%s\t%s\n' "$f" "CMake package config ($key)"; fi
    done
  elif [[ $key =~ ^CMAKE_[A-Z]+_COMPILER$|^CMAKE_(AR|RANLIB|LINKER|MAKE_PROGRAM|COMMAND|CTEST_COMMAND)$ ]]; then
    if [[ $value == /* && -f $value ]]; then printf '%s\t%s\n' "$value" "build tool ($key)"; fi
  fi
done < <(grep -E '^[A-Za-z0-9_]+:[A-Z]+=' "$build/CMakeCache.txt" || true) | outside >>"$used"

# Files build.ninja names: CMake files read at configure time, libraries, build-time tools, copied files.
if [[ -f $build/build.ninja ]]; then
  { grep -oE '/[A-Za-z0-9_.+@/-]+' "$build/build.ninja" || true; } | sort -u |
    awk '{ print $0 "\tnamed in build.ninja" }' | outside >>"$used"
  # Headers the compiler read.
  if command -v ninja >/dev/null; then
    ninja -C "$build" -t deps 2>/dev/null |
      awk '/^[^ ]/ { sub(/: #deps.*/, ""); object = $0; next }
           /^    \// { f = substr($0, 5); if (!(f in seen)) { seen[f] = 1; print f "\theader read for " object } }' |
      outside >>"$used"
  else
    echo "ninja not found: headers not checked" >>"$problems"
  fi
else
  echo "note: $build has no build.ninja (not a Ninja build): headers and build.ninja's files not checked" >&2
fi

# Shared libraries of the built ELF executables.
while IFS= read -r -d '' exe; do
  [[ $(head -c 4 "$exe" | od -An -c | tr -d ' ') == 177ELF ]] || continue
  rel=${exe#"$build"/}
  ldd "$exe" 2>/dev/null | awk -v e="$rel" '
    /=> not found/ { print "missing\t" $1 "\t" e; next }
    / => \// { print "lib\t" $3 "\t" e }'
done < <(find "$build" -path "$build/CMakeFiles" -prune -o -type f -perm /111 -print0) |
  awk -F'\t' '$1 == "missing" { print "library " $2 " of " $3 " not found" > "/dev/stderr"; next }
              !seen[$2]++ { print $2 "\tshared library of " $3 }' 2>>"$problems" | outside >>"$used"

# Programs the tests run, and other files used at run time, given by name or path.
for p in ${programs[@]+"${programs[@]}"}; do
  if [[ $p == */* ]]; then
    if [[ -f $p ]]; then printf '%s\t%s\n' "$p" "used at run time"; else echo "file $p not found" >>"$problems"; fi
  elif path=$(command -v -- "$p") && [[ $path == /* ]]; then
    printf '%s\t%s\n' "$path" "program the tests run"
  else
    echo "program $p not found" >>"$problems"
  fi
done | outside >>"$used"

# Owners of the files, from dpkg's file lists read once. A file is looked up as named, through its
# symbolic links, and on both sides of the merged /usr (/lib -> /usr/lib).
cut -f1 "$used" | sort -u >"$work/files"
tr '\n' '\0' <"$work/files" | xargs -0 readlink -f -- | paste "$work/files" - |
  awk -F'\t' '{
    for (i = 1; i <= 2; i++) {
      x = $i; print x "\t" $1
      if (x ~ /^\/usr\/(lib|bin|sbin|lib64)\//) print substr(x, 5) "\t" $1
      else if (x ~ /^\/(lib|bin|sbin|lib64)\//) print "/usr" x "\t" $1
    }
  }' >"$work/aliases"
owners=$work/owners # "file<TAB>package"
awk -F'\t' '
  FNR == NR { want[$1] = want[$1] SUBSEP $2; next }
  FNR == 1 { pkg = FILENAME; sub(/.*\//, "", pkg); sub(/\.list$/, "", pkg); sub(/:.*/, "", pkg) }
  $0 in want { n = split(want[$0], fs, SUBSEP); for (i = 2; i <= n; i++) print fs[i] "\t" pkg }
' "$work/aliases" /var/lib/dpkg/info/*.list | sort -u >"$owners"

# Packages reachable from the lists and from what every Debian system has.
awk '!/^[ \t]*#/ { for (i = 1; i <= NF; i++) print $i }' "${lists[@]}" | sort -u >"$work/listed"
[[ -s $work/listed ]] || fail_setup "the lists name no package: ${lists[*]}"
{
  dpkg-query -W -f='${Package} ${Essential}\n' | awk '$2 == "yes" { print $1 }'
  echo apt
} | sort -u >"$work/base"
if ! ls /var/lib/apt/lists/*_Packages* >/dev/null 2>&1; then
  echo "note: apt has no package lists (apt-get update has not run); dependencies are read from the" \
    "installed packages, and listed packages that are not installed cannot be checked" >&2
fi
sort -u "$work/listed" "$work/base" |
  xargs apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks --no-replaces \
    --no-enhances >"$work/deps" 2>/dev/null || true
awk '!/^ / { gsub(/[<>]/, ""); print }' "$work/deps" | sort -u >"$work/known"
comm -23 "$work/listed" "$work/known" | while IFS= read -r p; do
  echo "package $p of the lists is unknown to apt (not installed, and not in apt's package lists)"
done >>"$problems"

# The closure: the first alternative of each dependency; a virtual package brings all its providers.
closure() {
  awk -v seeds="$1" '
    /^[^ ]/ { cur = $0; virtual = cur ~ /^</; gsub(/[<>]/, "", cur); if (!virtual) real[cur] = 1
              open = 0; next }
    /^ [ |][A-Za-z]+: / {
      name = $2; gsub(/[<>]/, "", name)
      if (!open) { g = cur SUBSEP (++ngroups[cur]); nalt[g] = 0 }
      alt[g, ++nalt[g]] = name; last = g SUBSEP nalt[g]
      open = substr($0, 2, 1) == "|"
      next }
    /^    [^ ]/ { providers[last] = providers[last] " " $1; next }
    END {
      n = split(seeds, queue, " ")
      for (i = 1; i <= n; i++) reached[queue[i]] = 1
      for (head = 1; head <= n; head++) {
        p = queue[head]
        for (k = 1; k <= ngroups[p]; k++) {
          g = p SUBSEP k
          for (a = 1; a <= nalt[g]; a++) {
            if (alt[g, a] in real) { take = alt[g, a] }
            else if ((g SUBSEP a) in providers) { take = providers[g SUBSEP a] }
            else continue
            m = split(take, t, " ")
            for (j = 1; j <= m; j++)
              if (!(t[j] in reached)) { reached[t[j]] = 1; queue[++n] = t[j] }
            break
          }
        }
      }
      for (p in reached) print p
    }' "$2"
}
closure "$(sort -u "$work/listed" "$work/base" | tr '\n' ' ')" "$work/deps" | sort -u >"$work/covered"

# Every file needs a covered owner.
awk -F'\t' '
  FILENAME == ARGV[1] { covered[$1] = 1; next }
  FILENAME == ARGV[2] { owner[$1] = owner[$1] " " $2; next }
  {
    f = $1
    if (!(f in owner)) { print "none\t" f "\t" $2; next }
    n = split(owner[f], o, " "); ok = 0
    for (i = 1; i <= n; i++) if (o[i] in covered) ok = 1
    if (!ok) print o[1] "\t" f "\t" $2
  }' "$work/covered" "$owners" "$used" | sort -u >"$work/uncovered"

awk -F'\t' '
  seen[$2]++ { next }
  $1 == "none" { print "file " $2 " (" $3 ") belongs to no Debian package"; next }
  $1 != last { print "package " $1 " is not on the list; needed for:"; last = $1; shown = 0 }
  { if (++shown <= 5) print "    " $2 " (" $3 ")"; else if (shown == 6) print "    ..." }
' "$work/uncovered" >>"$problems"

if [[ -s $problems ]]; then
  echo "Package check failed for ${lists[*]}:" >&2
  cat "$problems" >&2
  exit 1
fi
echo "Package check: $(cut -f1 "$used" | sort -u | wc -l) files of $(cut -f2 "$owners" | sort -u | wc -l)" \
  "packages, all covered by ${lists[*]}"
