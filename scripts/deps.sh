# Sourced by the other scripts: installs the Debian packages the build, the
# tests and the game need, only when one of them is missing.
KORVANE_PACKAGES="cmake ninja-build g++ pkg-config clang libclang-rt-14-dev
  libglfw3-dev libepoxy-dev libwebp-dev libspng-dev libturbojpeg0-dev libgif-dev
  libstb-dev libgl1-mesa-dri
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool golang-1.19-src"

korvane_missing() {
  local p missing=""
  for p in $KORVANE_PACKAGES "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing="$missing $p"
    fi
  done
  echo $missing
}

korvane_install() {
  local missing
  missing=$(korvane_missing "$@")
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" != 0 ]; then
    echo "Missing packages. Run as root:" >&2
    echo "  apt-get update && apt-get install -y $missing" >&2
    exit 1
  fi
  echo "Installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  # shellcheck disable=SC2086
  apt-get install -y -q --no-install-recommends $missing
}
