# Sourced by scripts/run and scripts/test: installs what a fresh Debian 12
# machine lacks to build, test and run the program. Quiet when all is there.
ZK_PACKAGES="g++ cmake ninja-build ccache pkg-config libgtest-dev libgmock-dev googletest \
libbenchmark-dev libdxflib-dev libpolyclipping-dev qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev xvfb xauth \
clang libclang-rt-dev locales poppler-utils"
# A locale whose decimal separator is a comma, so the number formatting tests
# see what a German or French desktop gives them.
ZK_COMMA_LOCALE="de_DE.UTF-8"

zk_sudo() {
  if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi
}

zk_install_deps() {
  local missing=()
  for p in $ZK_PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    zk_sudo apt-get update -qq >/dev/null
    DEBIAN_FRONTEND=noninteractive zk_sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
  zk_ensure_locale
}

zk_ensure_locale() {
  # locale -a spells the codeset in lower case without the dash.
  local name="${ZK_COMMA_LOCALE%%.*}"
  locale -a 2>/dev/null | grep -qix "$name\.utf-\?8" && return 0
  echo "Generating locale $ZK_COMMA_LOCALE"
  zk_sudo localedef -i "$name" -f UTF-8 "$ZK_COMMA_LOCALE" >/dev/null 2>&1 ||
    echo "Could not generate $ZK_COMMA_LOCALE; the comma-locale tests will skip." >&2
}

zk_configure_build() {
  # $1 build dir, rest: extra cmake arguments. ZK_BUILD_TARGETS, when set,
  # names the targets to build instead of all.
  local dir="$1"; shift
  # The compile cache keys on paths relative to the clone, so a fresh clone
  # elsewhere (CI, a second work tree) reuses what an earlier build compiled.
  export CCACHE_BASEDIR="$ZK_ROOT" CCACHE_NOHASHDIR=1
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$ZK_ROOT" -B "$dir" -G Ninja "$@" >/dev/null
  fi
  local log targets=()
  [ -n "${ZK_BUILD_TARGETS:-}" ] && read -r -a targets <<<"$ZK_BUILD_TARGETS" && targets=(--target "${targets[@]}")
  log="$(mktemp)"
  if ! cmake --build "$dir" -j "$(nproc)" "${targets[@]}" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    echo "Build failed." >&2
    return 1
  fi
  # Compiler warnings stay visible; the progress lines do not.
  grep -E 'warning:' "$log" || true
  rm -f "$log"
}
