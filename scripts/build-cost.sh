#!/usr/bin/env bash
# What a cold build costs: clones the repository's current commit into a temporary folder,
# configures and builds it as `make test` does (tests included) with ccache off, and prints the
# CPU-seconds spent (user + system of every process of the build), the lines of source and tests,
# and CPU-seconds per 1,000 lines.
# Usage: scripts/build-cost.sh [-j JOBS] [-c COMMIT] [--keep] [-- CMAKE_OPTIONS...]
#   -c COMMIT   another commit than HEAD
#   --keep      keep the clone and its build (the folder is printed)
#   CMAKE_OPTIONS are given to the first configure, e.g. -- -DVENDARO_UNITY_BUILD=OFF
set -euo pipefail

jobs=$(nproc)
keep=0
rev=HEAD
while [ $# -gt 0 ]; do
  case "$1" in
    -j) jobs="$2"; shift 2 ;;
    -j*) jobs="${1#-j}"; shift ;;
    -c) rev="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    --) shift; break ;;
    *) echo "usage: $0 [-j JOBS] [-c COMMIT] [--keep] [-- CMAKE_OPTIONS...]" >&2; exit 2 ;;
  esac
done
options=("$@")

root=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
commit=$(git -C "$root" rev-parse "$rev")
work=$(mktemp -d "${TMPDIR:-/tmp}/vendaro-cost.XXXXXX")
if [ "$keep" -eq 0 ]; then
  trap 'rm -rf "$work"' EXIT
fi

git clone --quiet --no-checkout "$root" "$work/src"
git -C "$work/src" checkout --quiet --detach "$commit"

export CCACHE_DISABLE=1
log="$work/build.log"
TIMEFORMAT='%3U %3S %3R'
build_type=Release
for o in "${options[@]}"; do
  case "$o" in -DCMAKE_BUILD_TYPE=*) build_type="${o#*=}" ;; esac
done
# With options, configure first; `make build` then finds the build configured.
build() {
  if [ ${#options[@]} -gt 0 ]; then
    cmake -S "$work/src" -B "$work/src/build" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "${options[@]}"
  fi
  make -C "$work/src" --no-print-directory build JOBS="$jobs" BUILD_TYPE="$build_type"
}
if ! { time build >"$log" 2>&1; } 2>"$work/time"; then
  tail -n 40 "$log" >&2
  echo "build failed (log: $log)" >&2
  trap - EXIT
  exit 1
fi
read -r user sys real <"$work/time"

lines=$(cd "$work/src" && find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) -print0 \
  | xargs -0 cat | wc -l)

awk -v u="$user" -v s="$sys" -v r="$real" -v l="$lines" -v c="${commit:0:10}" -v j="$jobs" -v o="${options[*]:+, ${options[*]}}" 'BEGIN {
  cpu = u + s
  printf "commit           %s (built with -j %d%s)\n", c, j, o
  printf "CPU-seconds      %.1f (user %.1f, system %.1f; %.1f s elapsed)\n", cpu, u, s, r
  printf "lines            %d (src, tests, bench: *.cpp and *.h)\n", l
  printf "per 1,000 lines  %.1f CPU-seconds\n", cpu * 1000 / l
}'
if [ "$keep" -eq 1 ]; then
  echo "build kept in $work/src/build"
fi
