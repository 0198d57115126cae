#!/usr/bin/env bash
# Builds the web version (scripts/web.sh) and plays it in headless Chromium:
# the browser tests of tests/web (touch drag, autoplay wins and reload, a tab
# closed after a win, a phone screenshot). Installs the browser and Python's
# websocket client when they are missing.
#
# usage: scripts/web-test.sh [--no-build] [browser_test.py options...]
#   --screenshot docs/screenshots/web_phone.png   saves the phone picture
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(chromium python3-websocket)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
if [ "${1:-}" = "--no-build" ]; then
  shift
else
  bash scripts/web.sh
fi
# Debian's python3-websocket is found by Debian's own interpreter.
exec /usr/bin/python3 tests/web/browser_test.py "$@"
