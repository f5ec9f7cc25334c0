# Installs the Debian packages the build needs when any is missing.
# Sourced by run.sh and test.sh; "$@" names extra package groups ("window", "fuzz", "ci").
# dbus-daemon: the test of the start theme serves a settings portal on a bus
# of its own (the test is skipped without it).

zv_base_packages=(g++ cmake pkg-config libgtest-dev libbenchmark-dev libgmp-dev libmpfr-dev
  libpcre2-dev libicu-dev libimgui-dev libstb-dev libglfw3-dev libgl-dev librsvg2-dev
  libcairo2-dev libpango1.0-dev libfontconfig-dev fonts-dejavu-core fonts-dejavu-extra libmimalloc-dev
  dbus-daemon)
zv_window_packages=(xvfb xauth x11-utils imagemagick libgl1-mesa-dri)
# libFuzzer's runtime, and objcopy to prepare it for g++'s coverage hooks.
zv_fuzz_packages=(libclang-rt-14-dev binutils)
# The build tool and the linker of test.sh's builds.
zv_ci_packages=(ninja-build lld)

zv_ensure_packages() {
  local wanted=("${zv_base_packages[@]}")
  local group
  for group in "$@"; do
    if [ "$group" = window ]; then wanted+=("${zv_window_packages[@]}"); fi
    if [ "$group" = fuzz ]; then wanted+=("${zv_fuzz_packages[@]}"); fi
    if [ "$group" = ci ]; then wanted+=("${zv_ci_packages[@]}"); fi
  done
  local missing=() pkg
  for pkg in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "installing: ${missing[*]}" >&2
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then sudo=(sudo); fi
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y "${missing[@]}"
}
