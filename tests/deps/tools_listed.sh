#!/usr/bin/env bash
# Every program the build and the tests run comes from a package of scripts/deps.txt or one they
# depend on: a fresh Debian 12 machine has none of the others (make once came only as a
# recommendation of cmake, which install-deps leaves out).
# Usage: tools_listed.sh DEPS_FILE PROGRAM...   (exit 77: not a Debian machine, skipped)
set -euo pipefail
deps_file="$1"
shift
command -v dpkg-query >/dev/null && command -v apt-cache >/dev/null || { echo "no dpkg/apt: skipped"; exit 77; }

listed=()
while read -r pkg; do
  pkg="${pkg%%#*}"
  pkg="${pkg//[[:space:]]/}"
  [ -n "$pkg" ] && listed+=("$pkg")
done <"$deps_file"

# What installing the list brings, without recommendations (as install-deps installs it).
closure="$(apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts \
  --no-breaks --no-replaces --no-enhances "${listed[@]}" | grep -v '^ ' | sed 's/:.*//' | sort -u)"
# Essential packages are on every Debian machine.
essential="$(dpkg-query -W -f='${Package} ${Essential}\n' | awk '$2 == "yes" {print $1}')"

owner() {
  local path="$1" found
  for candidate in "$path" "${path#/usr}"; do
    if found="$(dpkg-query -S "$candidate" 2>/dev/null)"; then
      echo "${found%%:*}" | sed 's/,.*//'
      return 0
    fi
  done
  return 1
}

status=0
for program in "$@"; do
  path="$(command -v "$program" || true)"
  if [ -z "$path" ]; then
    echo "FAIL: $program is not installed"
    status=1
    continue
  fi
  real="$(readlink -f "$path")"
  if ! pkg="$(owner "$real")"; then
    echo "FAIL: $program ($real) belongs to no Debian package"
    status=1
    continue
  fi
  if grep -qx "$pkg" <<<"$closure" || grep -qx "$pkg" <<<"$essential"; then
    echo "ok: $program from $pkg"
  else
    echo "FAIL: $program ($real) comes from $pkg, which scripts/deps.txt neither lists nor pulls in"
    status=1
  fi
done
exit "$status"
