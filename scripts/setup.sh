#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are not installed yet, through sudo
# unless you are root.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/apt_helpers.sh"
mapfile -t missing < <(missing_packages "$here/packages.txt")
if ((${#missing[@]})); then
  need_root
  install_packages "${missing[@]}"
fi
