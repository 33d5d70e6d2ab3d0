# Shared by run-vortane.sh and run-tests.sh: installs what is missing from
# Debian's packages, then configures and builds the tree in build/.
set -euo pipefail

VORTANE_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VORTANE_BUILD="${VORTANE_BUILD_DIR:-$VORTANE_ROOT/build}"

VORTANE_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config
  qtbase5-dev qtbase5-dev-tools
  liblua5.1-0-dev libsqlite3-dev
  fonts-dejavu-core fonts-dejavu-extra fonts-open-sans
  qt5-qmake qtchooser shared-mime-info xterm unicode-data clang make qhelpgenerator-qt5
  binutils lld ripgrep fzy procps universal-ctags
  libkf5syntaxhighlighting5 libsyntax-highlight-engine-kate-perl
  libxcb-damage0-dev
  clangd-14 qtbase5-examples gdb lldb python3-lldb-14 python3
  gdbserver lzop qtbase5-doc
  googletest libgtest-dev libgmock-dev nlohmann-json3-dev libcli11-dev
)

vortane_install_packages() {
  local missing=()
  local pkg
  for pkg in "${VORTANE_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    echo "These Debian packages are missing. Install them with:" >&2
    echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

vortane_build() {
  local jobs
  jobs="$(nproc)"
  cmake -S "$VORTANE_ROOT" -B "$VORTANE_BUILD" -G Ninja "$@"
  cmake --build "$VORTANE_BUILD" --parallel "$jobs"
}
