# Sourced by the scripts that install Debian packages (scripts/setup.sh, scripts/test-windows.sh).

# Prints the packages named in the lists (one a line, "#" starts a comment line) that are not installed.
missing_packages() {
  grep -hv '^\s*#' "$@" | sed '/^\s*$/d' | while IFS= read -r p; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || echo "$p"
  done
}

# Sets sudo to what runs a command as root: nothing for root, else "sudo". A user who is not root on a
# machine without sudo is told in one line what to do instead, and the script ends.
need_root() {
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "Setting up Debian packages needs root: run this script as root, or install sudo." >&2
      exit 1
    fi
    sudo="sudo"
  fi
}

# Installs the packages named, without questions (sudo drops DEBIAN_FRONTEND, so env passes it on).
install_packages() {
  echo "Installing: $*"
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@"
}
