# Sourced by scripts/run and scripts/test: installs what a fresh Debian 12
# machine lacks to build, test and run the program. Quiet when all is there.
ZK_PACKAGES="g++ cmake ninja-build ccache pkg-config libgtest-dev libgmock-dev googletest \
libbenchmark-dev qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev xvfb xauth"

zk_install_deps() {
  local missing=()
  for p in $ZK_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq >/dev/null
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

zk_configure_build() {
  # $1 build dir, rest: extra cmake arguments
  local dir="$1"; shift
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$ZK_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  fi
  local log
  log="$(mktemp)"
  if ! cmake --build "$dir" -j "$(nproc)" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "Build failed." >&2
    return 1
  fi
  # Compiler warnings stay visible; the progress lines do not.
  grep -E 'warning:' "$log" || true
  rm -f "$log"
}
