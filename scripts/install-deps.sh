#!/usr/bin/env bash
# Installs the Debian packages the game builds and runs with, and only those
# that are missing, leaving every installed package at its version where apt
# allows it. As root it runs apt-get quietly and prints one summary line (apt's
# output only when it fails); otherwise it prints the one command to run and
# stops with status 1. Nothing to do: silent.
#
# The package lists are refreshed only when a missing package is unknown to
# them. A refresh moves the lists ahead of what is installed, and a new -dev
# package then pulls the matching newer version of its installed library (and
# everything tied to that library's version) with it: on a machine whose lists
# were never refreshed that upgraded dozens of system packages.
set -euo pipefail

# libgl1-mesa-dri holds Mesa's software GL (swrast/llvmpipe) that the window
# and the render tests draw with under Xvfb. libplplot-dev draws the charts of
# `zuva simulate --report` (its SVG driver comes with the library).
packages=(
  cmake ninja-build g++ clang-14 libclang-rt-14-dev clang-format-14 clang-tidy-14 pkg-config
  libsdl2-dev libepoxy-dev libglm-dev nlohmann-json3-dev libstb-dev libplplot-dev
  libcli11-dev libspdlog-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth libgl1-mesa-dri locales
)
# Tests check that save files do not depend on the process locale.
test_locale="de_DE.UTF-8"

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

has_locale() { locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; }
locale_missing=0
has_locale || locale_missing=1

if [[ ${#missing[@]} -eq 0 && $locale_missing -eq 0 ]]; then
  exit 0
fi

# Prints the missing packages that the present lists offer no version of.
without_candidate() {
  local p candidate
  for p in "$@"; do
    candidate=$(apt-cache policy "$p" 2>/dev/null | awk '$1 == "Candidate:" { print $2 }')
    [[ -n "$candidate" && "$candidate" != "(none)" ]] || echo "$p"
  done
}

install_opts=(-y --no-upgrade --no-install-recommends)
unknown=()
if [[ ${#missing[@]} -gt 0 ]]; then
  mapfile -t unknown < <(without_candidate "${missing[@]}")
fi

gen_locale_sh="sed -i 's/^# *${test_locale} UTF-8/${test_locale} UTF-8/' /etc/locale.gen && grep -q '^${test_locale} UTF-8' /etc/locale.gen || echo '${test_locale} UTF-8' >> /etc/locale.gen; locale-gen"

if [[ $(id -u) -ne 0 ]]; then
  cmd=""
  if [[ ${#missing[@]} -gt 0 ]]; then
    cmd="sudo apt-get install ${install_opts[*]} ${missing[*]}"
    if [[ ${#unknown[@]} -gt 0 ]]; then cmd="sudo apt-get update && $cmd"; fi
  fi
  if [[ $locale_missing -eq 1 ]]; then
    cmd="${cmd:+$cmd && }sudo sh -c \"${gen_locale_sh}\""
  fi
  what="${missing[*]}"
  if [[ $locale_missing -eq 1 ]]; then what="${what:+$what, }locale ${test_locale}"; fi
  echo "Missing: ${what}" >&2
  echo "Run this, then try again:" >&2
  echo "  $cmd" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# Shows what apt said, so the cause of a failure is on screen.
fail() {
  cat "$log" >&2
  echo "install-deps: $1" >&2
  exit 1
}

plural() { if [[ $1 -eq 1 ]]; then echo "$2"; else echo "$2s"; fi; }

summary=""
if [[ ${#missing[@]} -gt 0 ]]; then
  if [[ ${#unknown[@]} -gt 0 ]]; then
    apt-get update >"$log" 2>&1 || fail "apt-get update failed"
    mapfile -t unknown < <(without_candidate "${missing[@]}")
    if [[ ${#unknown[@]} -gt 0 ]]; then fail "no package lists offer: ${unknown[*]}"; fi
  fi
  # The dry run names what apt will add and which installed packages it must
  # raise to the version a new package is built against.
  apt-get -s install "${install_opts[@]}" "${missing[@]}" >"$log" 2>&1 ||
    fail "apt-get cannot install: ${missing[*]}"
  added=$(awk '$1 == "Inst" && $3 !~ /^\[/' "$log" | wc -l)
  mapfile -t raised < <(awk '$1 == "Inst" && $3 ~ /^\[/ { print $2 }' "$log")
  # Another apt run (a second script, an unattended upgrade) holds the lock
  # for a while: wait for it rather than fail.
  apt-get install -q "${install_opts[@]}" -o DPkg::Lock::Timeout=300 "${missing[@]}" \
    >"$log" 2>&1 || fail "apt-get install failed: ${missing[*]}"
  summary="Installed ${#missing[@]} $(plural ${#missing[@]} package): ${missing[*]}"
  extra=$((added - ${#missing[@]}))
  if [[ $extra -gt 0 ]]; then summary+=" (with $extra they need)"; fi
  if [[ ${#raised[@]} -gt 0 ]]; then
    summary+="; upgraded ${#raised[@]} they need newer: ${raised[*]}"
  fi
fi

# Installing the locales package may have brought the locale along.
if ! has_locale; then
  sh -c "$gen_locale_sh" >"$log" 2>&1 || fail "locale-gen failed for ${test_locale}"
  has_locale || fail "locale ${test_locale} is still missing after locale-gen"
  summary="${summary:+$summary; }generated locale ${test_locale}"
fi
if [[ -n "$summary" ]]; then echo "$summary"; fi
