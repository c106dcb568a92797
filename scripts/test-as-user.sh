#!/usr/bin/env bash
# Runs the Linux suite (scripts/test.sh) as an ordinary user, for the superuser whom file permissions do not
# bind: the checks that need such a user run there instead of being skipped. Start it as root once the
# packages are installed (scripts/test.sh as root installs them); the user cannot install them.
#
# The user ("nobody" unless KAVITAR_TEST_USER names another) gets a fresh temporary folder that holds a copy
# of the working tree, without the build folders (their caches name this tree's paths), and beside it a home
# folder; it runs with the group of its own alone. The folder is removed at the end. The exit code is
# test.sh's. Stopped by TERM, INT or HUP, the script first ends the whole run of the user (the build, the
# tests and whatever they started) and waits for it, then removes the folder and exits with 128 + the
# signal's number.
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
run=""

# True while a process of the session `$run` is alive (not a zombie).
run_alive() {
  ps -o stat= -s "$run" 2>/dev/null | grep -qv '^Z' # pgrep counts zombies too
}
# Ends every process of the run: the run has a session of its own (setsid), which its children keep even
# where they take process groups of their own (ninja does). Those still there after a grace time are
# killed; the script goes on only when none is left.
end_run() {
  [ -n "$run" ] || return 0
  pkill -TERM -s "$run" 2>/dev/null || true
  for _ in $(seq 100); do
    run_alive || break
    sleep 0.1
  done
  pkill -KILL -s "$run" 2>/dev/null || true
  wait "$run" 2>/dev/null || true
  while run_alive; do sleep 0.1; done
}
stopped() {
  echo "test-as-user.sh: stopped by SIG$1; ending the run of the tests" >&2
  end_run
  exit $((128 + $(kill -l "$1")))
}
# Bash runs a trap only once the foreground command has ended: the run goes in the background and the
# script waits for it, so a signal is handled at once.
trap 'stopped TERM' TERM
trap 'stopped INT' INT
trap 'stopped HUP' HUP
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
# Started in the background, a command is in the script's process group, so setsid makes its session
# without a fork: the session's number is the command's. A command started so ignores INT and QUIT; the
# run gets them back.
setsid setpriv --reuid="$user" --regid="$group" --clear-groups \
  env -i --default-signal=INT,QUIT "${env_vars[@]}" bash "$tree/scripts/test.sh" &
run=$!
status=0
wait "$run" || status=$?
run=""
exit "$status"
