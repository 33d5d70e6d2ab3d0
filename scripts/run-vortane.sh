#!/usr/bin/env bash
# Installs what is missing, builds, and starts the IDE with the given arguments.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
vortane_install_packages
vortane_build -DVORTANE_BUILD_TESTS=OFF
exec "$VORTANE_BUILD/bin/vortane" "$@"
