#!/usr/bin/env bash
# Installs the Debian packages the game builds and runs with, and only those
# that are missing. As root it runs apt-get; otherwise it prints the one
# command to run and stops with status 1.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang-14 libclang-rt-14-dev clang-format-14 clang-tidy-14 pkg-config
  libsdl2-dev libepoxy-dev libglm-dev nlohmann-json3-dev libstb-dev
  libcli11-dev libspdlog-dev libfmt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core xvfb xauth locales
)
# Tests check that save files do not depend on the process locale.
test_locale="de_DE.UTF-8"

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

locale_missing=0
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then locale_missing=1; fi

if [[ ${#missing[@]} -eq 0 && $locale_missing -eq 0 ]]; then
  exit 0
fi

if [[ $(id -u) -ne 0 ]]; then
  cmd=""
  if [[ ${#missing[@]} -gt 0 ]]; then
    cmd="sudo apt-get update && sudo apt-get install -y --no-install-recommends ${missing[*]}"
  fi
  if [[ $locale_missing -eq 1 ]]; then
    gen="sudo sh -c \"sed -i 's/^# *${test_locale} UTF-8/${test_locale} UTF-8/' /etc/locale.gen && grep -q '^${test_locale} UTF-8' /etc/locale.gen || echo '${test_locale} UTF-8' >> /etc/locale.gen; locale-gen\""
    cmd="${cmd:+$cmd && }$gen"
  fi
  what="${missing[*]}"
  if [[ $locale_missing -eq 1 ]]; then what="${what:+$what, }locale ${test_locale}"; fi
  echo "Missing: ${what}" >&2
  echo "Run this, then try again:" >&2
  echo "  $cmd" >&2
  exit 1
fi

if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [[ $locale_missing -eq 1 ]] || ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  echo "Generating locale ${test_locale}"
  if grep -q "^# *${test_locale} UTF-8" /etc/locale.gen; then
    sed -i "s/^# *${test_locale} UTF-8/${test_locale} UTF-8/" /etc/locale.gen
  elif ! grep -q "^${test_locale} UTF-8" /etc/locale.gen; then
    echo "${test_locale} UTF-8" >> /etc/locale.gen
  fi
  locale-gen >/dev/null
fi
