#!/usr/bin/env bash
# Installs the Debian packages the build (and, with --test, the tests) need.
# Idempotent: only missing packages are fetched.
set -euo pipefail

build_pkgs=(
  cmake g++ make pkg-config ccache
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev
  libzip-dev libxcb1-dev libxcb-keysyms1-dev libxcb-shm0-dev libdeflate-dev libisal-dev libwayland-dev
  libtesseract-dev tesseract-ocr-jpn tesseract-ocr-eng
  qt6-wayland qt6-image-formats-plugins
  fonts-noto-cjk fonts-ipafont-gothic fonts-ipafont-mincho
  xdg-utils file libbenchmark-dev
  qt6-translations-l10n
  dpkg-dev
)
test_pkgs=(
  xvfb xauth x11-utils x11-xserver-utils trayer xdotool xclip openbox
  libimage-exiftool-perl imagemagick poppler-utils
  libreoffice-impress libreoffice-core
  dbus dbus-x11 at-spi2-core python3-pyatspi
  clang libclang-rt-14-dev
  ibus ibus-mozc mozc-server
  lintian desktop-file-utils appstream
  sway xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk pipewire grim wtype
  libwayland-dev fuse3 kwin-wayland xdg-desktop-portal-kde qtwayland5 plasma-wayland-protocols
  librust-wayland-protocols-dev wl-clipboard
)

want=("${build_pkgs[@]}")
[[ "${1:-}" == "--test" ]] && want+=("${test_pkgs[@]}")

missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

SUDO=""
[[ $(id -u) -ne 0 ]] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq
$SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
