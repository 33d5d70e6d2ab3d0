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

# The tests of code shared between threads again, built with the thread
# sanitizer in a tree of their own.
VORTANE_TSAN_TESTS=(basefilefilter checksymbols completioncache sourceprocessor classviewmanager classviewparser cppmodelindex cppsemantichighlighter decldeflink editordocumentparser filesearch findreferences localsymbols locatordata macrousages parser semanticinfoupdater signaturechanges snippetscollection stringtable tarnbuilder tarnlogsink tarnparseworker tarnprojectnodes windebuginterface gdbstops helpcontentmodel helpindexmodel helpengine)
VORTANE_TSAN_BUILD="$VORTANE_BUILD-tsan"
cmake -S "$VORTANE_ROOT" -B "$VORTANE_TSAN_BUILD" -G Ninja \
  -DVORTANE_BUILD_TESTS=ON -DVORTANE_SANITIZE=thread
cmake --build "$VORTANE_TSAN_BUILD" --parallel "$(nproc)" \
  --target "${VORTANE_TSAN_TESTS[@]/#/tst_}"
cd "$VORTANE_TSAN_BUILD"
ctest --output-on-failure --no-tests=error --parallel "$(nproc)" \
  -R "^($(IFS='|'; echo "${VORTANE_TSAN_TESTS[*]}"))\$"
