#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
vortane_install_packages
vortane_build -DVORTANE_BUILD_TESTS=ON
cd "$VORTANE_BUILD"
# The set-up above installed every tool the tests use: a missing one fails
# its test instead of skipping it.
export VORTANE_REQUIRE_TOOLS=1
ctest --output-on-failure --parallel "$(nproc)" "$@"
