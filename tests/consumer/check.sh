#!/usr/bin/env bash
# Builds and runs host programs against an installed Tavro:
#   check.sh install BUILD_DIR   installs the build tree into a fresh prefix
#   check.sh root ROOT           uses the packages unpacked into ROOT (usr/...)
# Every consumer is built through find_package and through pkg-config: the
# one in this folder, which uses each public header at C++23, and the
# programs that README.md prints between "<!-- consumer: DIR/FILE -->"
# markers, exactly as printed. It also checks that what is installed holds
# none of the core library's test hooks.
set -euo pipefail
mode=$1
source_dir=$(cd "$(dirname "$0")" && pwd)
repo_dir=$(cd "$source_dir/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

case $mode in
    install)
        prefix=$work/prefix
        cmake --install "$2" --prefix "$prefix" >/dev/null ;;
    root)
        prefix=$(cd "$2" && pwd)/usr ;;
    *)
        echo "usage: $0 install BUILD_DIR | root ROOT" >&2; exit 2 ;;
esac
libdir=$(dirname "$(find "$prefix" -name libTavro.so -print -quit)")
[ -d "$libdir" ] || { echo "no libTavro.so under $prefix" >&2; exit 1; }
export LD_LIBRARY_PATH=$libdir
export PKG_CONFIG_PATH=$libdir/pkgconfig

fail() { echo "$*" >&2; exit 1; }

# The test hooks are the functions that the testing build's header declares.
hooks=$(sed -n 's/^VANTREL_API [^(]* \([A-Za-z]*\)(.*/\1/p' "$repo_dir/Core/testing/TestHooks.h")
[ -n "$hooks" ] || fail "no hooks found in Core/testing/TestHooks.h"
for library in "$libdir"/lib*.so; do
    symbols=$(nm -DC --defined-only "$library")
    for hook in $hooks; do
        if grep -qw -- "$hook" <<<"$symbols"; then fail "$library exports the test hook $hook"; fi
    done
done
for hook in $hooks; do
    if grep -rqw -- "$hook" "$prefix/include/tavro"; then fail "an installed header declares the test hook $hook"; fi
done
echo "no test hook in $(echo $hooks | wc -w) names is exported or declared"

[ "$("$prefix/bin/tavro" format 178710400 --format smpte)" = 01:02:03:04 ] || fail "installed tavro command failed"

cflags=$(pkg-config --cflags tavro)
if grep -q -- '-std=' <<<"$cflags"; then fail "tavro.pc sets the language level: $cflags"; fi
cmake -S "$source_dir" -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake" >/dev/null
"$work/cmake/consumer"
# shellcheck disable=SC2046
c++ -std=c++23 $(pkg-config --cflags tavro) "$source_dir/consumer.cpp" -o "$work/pkg-config-consumer" \
    $(pkg-config --libs tavro)
"$work/pkg-config-consumer"

# README.md's programs: each marker names the file that the code block after
# it becomes. A folder with a CMakeLists.txt is configured and built, and
# each of its programs run; each *.sh is run in its folder; their output must
# equal the folder's expected.txt when the README prints one.
readme=$work/readme
awk -v out="$readme" '
    /^<!-- consumer: .* -->$/ { file = $3; next }
    file != "" && /^```/ { if (inside) { inside = 0; file = "" } else { inside = 1; path = out "/" file;
                           system("mkdir -p \"$(dirname \"" path "\")\""); printf "" > path } next }
    inside { print > path }
' "$repo_dir/README.md" "$repo_dir"/docs/*.md
[ -d "$readme" ] || fail "README.md has no consumer blocks"
for dir in "$readme"/*/; do
    dir=${dir%/}
    name=$(basename "$dir")
    outputs=()
    if [ -f "$dir/CMakeLists.txt" ]; then
        cmake -S "$dir" -B "$work/readme-build/$name" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
        cmake --build "$work/readme-build/$name" >/dev/null
        while IFS= read -r program; do
            outputs+=("$("$program")")
        done < <(find "$work/readme-build/$name" -maxdepth 1 -type f -executable)
    fi
    for script in "$dir"/*.sh; do
        [ -e "$script" ] || continue
        outputs+=("$(cd "$dir" && bash -euo pipefail "$script")")
    done
    [ ${#outputs[@]} -gt 0 ] || fail "README consumer $name builds nothing"
    if [ -f "$dir/expected.txt" ]; then
        for output in "${outputs[@]}"; do
            [ "$output" = "$(cat "$dir/expected.txt")" ] || fail "README consumer $name printed: $output"
        done
    fi
    echo "README consumer $name: ${#outputs[@]} builds ran"
done
