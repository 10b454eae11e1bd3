#!/usr/bin/env bash
# Installs the build tree into a fresh prefix, then builds and runs the
# consumer program against it twice: through find_package and through
# pkg-config.
set -euo pipefail
build_dir=$1
source_dir=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build_dir" --prefix "$prefix" >/dev/null

cmake -S "$source_dir" -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake" >/dev/null
"$work/cmake/consumer"

export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
# shellcheck disable=SC2046
c++ $(pkg-config --cflags tavro) "$source_dir/consumer.cpp" -o "$work/pkg-config-consumer" \
    $(pkg-config --libs tavro) -Wl,-rpath,"$(pkg-config --variable=libdir tavro)"
"$work/pkg-config-consumer"
