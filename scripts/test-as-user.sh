#!/usr/bin/env bash
# Runs the Linux suite (scripts/test.sh) as an ordinary user, for the superuser whom file permissions do not
# bind: the checks that need such a user run there instead of being skipped. Start it as root once the
# packages are installed (scripts/test.sh as root installs them); the user cannot install them.
#
# The user ("nobody" unless KAVITAR_TEST_USER names another) gets a copy of the working tree of its own in a
# fresh temporary folder, without the build folders (their caches name this tree's paths), a home folder in
# that copy and the group of its own alone. The copy is removed at the end. The exit code is test.sh's.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
user=${KAVITAR_TEST_USER:-nobody}

if [ "$(id -u)" -ne 0 ]; then
  echo "test-as-user.sh runs the tests as another user and needs root; as $(id -un), run scripts/test.sh." >&2
  exit 2
fi
if ! uid=$(id -u "$user" 2>/dev/null) || [ "$uid" -eq 0 ]; then
  echo "There is no ordinary user \"$user\" to run the tests as." >&2
  exit 2
fi
group=$(id -gn "$user")

work=$(mktemp -d /tmp/kavitar-user-tests.XXXXXX)
trap 'rm -rf "$work"' EXIT
tree="$work/tree"
mkdir "$tree" "$work/home"
# The working tree as it is, committed or not; git's own folder comes along, so that the copy is a
# repository of the user's own.
tar -C "$root" --exclude='./build*' -cf - . | tar -C "$tree" -xf -
chown -R "$user:$group" "$work"
chmod 0755 "$work"

echo "Running the tests as user $user in $tree"
# Only the variables that say how to build and test pass on; the superuser's home, runtime folder and
# settings stay behind.
env_vars=(PATH="$PATH" HOME="$work/home" USER="$user" LOGNAME="$user" LANG="${LANG:-C.UTF-8}")
for name in CI KAVITAR_JOBS TERM; do
  [ -z "${!name:-}" ] || env_vars+=("$name=${!name}")
done
cd "$tree"
setpriv --reuid="$user" --regid="$group" --clear-groups \
  env -i "${env_vars[@]}" bash "$tree/scripts/test.sh"
