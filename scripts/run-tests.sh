#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
vortane_install_packages
vortane_build -DVORTANE_BUILD_TESTS=ON
cd "$VORTANE_BUILD"
ctest --output-on-failure --parallel "$(nproc)" "$@"
