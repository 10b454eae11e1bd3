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
cmake -DLIBRARY="$prefix/lib/libTavro.so" -DEXPECTED="$source_dir/../ExportedSymbols.txt" \
      -P "$source_dir/../CheckExports.cmake"
"$prefix/bin/tavro" format 178710400 --format smpte

cmake -S "$source_dir" -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake" >/dev/null
"$work/cmake/consumer"

export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
# shellcheck disable=SC2046
c++ $(pkg-config --cflags tavro) "$source_dir/consumer.cpp" -o "$work/pkg-config-consumer" \
    $(pkg-config --libs tavro) -Wl,-rpath,"$(pkg-config --variable=libdir tavro)"
"$work/pkg-config-consumer"

# The Debian package: built from the same tree, with its dependencies.
cpack --config "$build_dir/CPackConfig.cmake" -G DEB -B "$work/deb" >/dev/null
package=$(ls "$work"/deb/tavro_*.deb)
depends=$(dpkg-deb -f "$package" Depends)
echo "Depends: $depends"
for needed in libboost-dev libstdc++6 libc6; do
    case "$depends" in *"$needed"*) ;; *) echo "package lacks dependency $needed" >&2; exit 1 ;; esac
done
contents=$(dpkg-deb -c "$package")
for file in usr/bin/tavro usr/lib/libTavro.so.1.0.0 usr/include/tavro/Utility/TimeConversionUtils.h; do
    grep -q "$file\$" <<<"$contents" || { echo "package lacks $file" >&2; exit 1; }
done
