#!/usr/bin/env bash
# Checks the formatting (clang-format 14, .clang-format) and runs clang-tidy 14
# with the project's .clang-tidy over src/, tests/, bench/ and fuzz/, one file
# per core. Exits non-zero on any finding. With file arguments, checks only
# those files. Installs missing packages first (see install-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

# LINT_JOBS caps the parallel clang-tidy runs on a shared machine.
jobs=${LINT_JOBS:-$(nproc 2>/dev/null || echo 2)}

if [[ $# -gt 0 ]]; then
    files=("$@")
else
    mapfile -t files < <(find src tests bench fuzz -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
fi
sources=()
for f in "${files[@]}"; do
    [[ "$f" == *.cpp ]] && sources+=("$f")
done

status=0

echo "clang-format: ${#files[@]} files"
if ! clang-format-14 --dry-run --Werror "${files[@]}"; then
    echo "Formatting differs; run: clang-format-14 -i FILE..." >&2
    status=1
fi

# clang-tidy reads the compile commands of the clang build (clang's own flags;
# it covers the benchmarks too). A file missing from them, such as the fuzzer,
# borrows the flags of its nearest neighbour.
build=build/clang
if [[ ! -f "$build/compile_commands.json" ]]; then
    cmake --preset clang >/dev/null
fi

echo "clang-tidy: ${#sources[@]} files, $jobs at a time"
if [[ ${#sources[@]} -gt 0 ]]; then
    # Each file's report is printed whole, and only when it has findings.
    if ! printf '%s\0' "${sources[@]}" | xargs -0 -P "$jobs" -n 1 sh -c '
        if ! out=$(clang-tidy-14 -p "$0" --quiet --warnings-as-errors="*" "$1" 2>&1); then
            printf "%s\n" "$out" | grep -v " warnings\? generated\.$" || true
            exit 1
        fi' "$build"; then
        echo "clang-tidy found problems (above)." >&2
        status=1
    fi
fi

exit $status
