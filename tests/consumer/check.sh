#!/usr/bin/env bash
# Builds and runs programs against an installed Tavro:
#   check.sh install BUILD_DIR [NAME...]  installs the build tree into a fresh prefix
#   check.sh root ROOT [NAME...]          uses the packages unpacked into ROOT (usr/...)
# Every consumer is built through find_package and through pkg-config: the
# one in this folder, which uses each public header of the host library at
# C++23, and the programs that README.md and docs/ print between
# "<!-- consumer: NAME/FILE -->" markers, exactly as printed (only the NAMEs
# given, when some are). It also checks that what is installed holds none of
# the core library's test hooks, and that the general interface needs no Boost.
#
# An install is used as a user's prefix is: the programs find its libraries
# through their run paths. The packages' libraries have none, as the loader
# finds them in the system's library folder; unpacked into ROOT, that folder
# is given to the loader with LD_LIBRARY_PATH instead, as it is for an
# install of the packages' build, which leaves the run paths out.
set -euo pipefail
mode=$1
root_or_build=$2
shift 2
source_dir=$(cd "$(dirname "$0")" && pwd)
repo_dir=$(cd "$source_dir/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

case $mode in
    install)
        prefix=$work/prefix
        cmake --install "$root_or_build" --prefix "$prefix" >/dev/null ;;
    root)
        prefix=$(cd "$root_or_build" && pwd)/usr ;;
    *)
        echo "usage: $0 install BUILD_DIR [NAME...] | root ROOT [NAME...]" >&2; exit 2 ;;
esac
fail() { echo "$*" >&2; exit 1; }
pkgconfig_dir=$(find "$prefix" -name 'tavro*.pc' -printf '%h\n' -quit)
[ -n "$pkgconfig_dir" ] || fail "no pkg-config file of Tavro under $prefix"
libdir=$(dirname "$pkgconfig_dir")
export PKG_CONFIG_PATH=$pkgconfig_dir
if [ "$mode" = root ] || grep -qx 'CMAKE_SKIP_INSTALL_RPATH:BOOL=ON' "$root_or_build/CMakeCache.txt"; then
    export LD_LIBRARY_PATH=$libdir
fi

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
if [ -d "$prefix/include/tavro/Timecode" ] && grep -rq boost "$prefix/include/tavro/Timecode"; then
    fail "a header of the general interface uses Boost"
fi

if [ -x "$prefix/bin/tavro" ]; then
    [ "$("$prefix/bin/tavro" format 178710400 --format smpte)" = 01:02:03:04 ] || fail "installed tavro command failed"
fi

if [ -e "$libdir/libTavro.so" ]; then
    cflags=$(pkg-config --cflags tavro)
    if grep -q -- '-std=' <<<"$cflags"; then fail "tavro.pc sets the language level: $cflags"; fi
    cmake -S "$source_dir" -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
    cmake --build "$work/cmake" >/dev/null
    "$work/cmake/consumer"
    # shellcheck disable=SC2046
    c++ -std=c++23 $(pkg-config --cflags tavro) "$source_dir/consumer.cpp" -o "$work/pkg-config-consumer" \
        $(pkg-config --libs tavro) -Wl,-rpath,"$libdir"
    "$work/pkg-config-consumer"
fi

# The pages' programs: each marker names the file that the code block after
# it becomes. A folder with a CMakeLists.txt is configured and built (with
# Boost out of reach unless the folder's programs use the host library), and
# each of its programs run; each *.sh is run in its folder; their output must
# equal the folder's expected.txt when the page prints one.
pages=$work/pages
awk -v out="$pages" '
    /^<!-- consumer: .* -->$/ { file = $3; next }
    file != "" && /^```/ { if (inside) { inside = 0; file = "" } else { inside = 1; path = out "/" file;
                           system("mkdir -p \"$(dirname \"" path "\")\""); printf "" > path } next }
    inside { print > path }
' "$repo_dir/README.md" "$repo_dir"/docs/*.md
[ -d "$pages" ] || fail "no page has consumer blocks"
[ $# -gt 0 ] || set -- $(cd "$pages" && ls)
for name in "$@"; do
    dir=$pages/$name
    [ -d "$dir" ] || fail "no page prints the consumer $name"
    outputs=()
    if [ -f "$dir/CMakeLists.txt" ]; then
        boost=()
        grep -q 'find_package(Tavro ' "$dir/CMakeLists.txt" || boost=(-DCMAKE_DISABLE_FIND_PACKAGE_Boost=ON --no-warn-unused-cli)
        cmake -S "$dir" -B "$work/pages-build/$name" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" "${boost[@]}" >/dev/null
        cmake --build "$work/pages-build/$name" >/dev/null
        while IFS= read -r program; do
            outputs+=("$("$program")")
        done < <(find "$work/pages-build/$name" -maxdepth 1 -type f -executable)
    fi
    for script in "$dir"/*.sh; do
        [ -e "$script" ] || continue
        outputs+=("$(cd "$dir" && bash -euo pipefail "$script")")
    done
    [ ${#outputs[@]} -gt 0 ] || fail "consumer $name builds nothing"
    if [ -f "$dir/expected.txt" ]; then
        for output in "${outputs[@]}"; do
            [ "$output" = "$(cat "$dir/expected.txt")" ] || fail "consumer $name printed: $output"
        done
    fi
    echo "consumer $name: ${#outputs[@]} builds ran"
done
