#!/usr/bin/env bash
# Saves docs/screenshot.png: the window with a simulated type-3 servo read, on a virtual
# X display (Xvfb), so that it works on machines without a screen.
set -euo pipefail
cd "$(dirname "$0")/.."

program=${SERVOTUNE_BUILD_DIR:-build}/app/servotune
if [ ! -x "$program" ]; then
  echo "No $program yet: run scripts/bootstrap.sh first." >&2
  exit 1
fi
mkdir -p docs
QT_QPA_PLATFORM=xcb xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24 -dpi 96" \
  "$program" --simulate type3 --screenshot docs/screenshot.png
echo "Saved docs/screenshot.png"
