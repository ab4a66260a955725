#!/usr/bin/env bash
# Installs from Debian's packages what LOFTWICK needs:
#
#   scripts/install-deps.sh                 everything the tests, the fuzzers and the
#                                           benchmarks need (a developer's machine, CI)
#   scripts/install-deps.sh --build-only    what building and installing the programs,
#                                           their Debian package and the sample need
#
# Does nothing for packages already there. Installing needs root: as root it runs apt-get
# itself, otherwise it asks sudo; with neither it names the packages and stops.
set -euo pipefail

build_packages=(cmake ninja-build g++ nlohmann-json3-dev libarchive-dev zlib1g-dev liburing-dev
                dpkg-dev file python3)
test_packages=(clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev libseccomp-dev
               python3-jsonschema tmux faketime strace clang-format man-db groff-base
               libarchive-tools)

case "${1:-}" in
  "") packages=("${build_packages[@]}" "${test_packages[@]}") ;;
  --build-only) packages=("${build_packages[@]}") ;;
  *) echo "usage: $0 [--build-only]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "install-deps: these packages are missing: ${missing[*]}" >&2
    echo "install-deps: installing them needs root: run this as root, or install sudo" >&2
    exit 1
  fi
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
echo "apt-get update"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
echo "apt-get install ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
