#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"
scripts/bootstrap.sh
exec build/app/servotune "$@"
