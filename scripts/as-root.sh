#!/usr/bin/env bash
# Runs the setup script as root: directly when we are root, else through sudo.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ "$(id -u)" = 0 ]; then
  exec "$here/setup.sh" "$@"
else
  exec sudo "$here/setup.sh" "$@"
fi
