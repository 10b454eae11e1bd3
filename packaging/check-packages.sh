#!/usr/bin/env bash
# Builds the Debian packages into build/packages/ from a copy of the source
# tree, checks them with lintian (any error, and any warning that the package
# sources do not override with a reason, fails), then unpacks them into a
# scratch root with dpkg -x and runs the command and the consumer builds
# against that root.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
out=$repo/build/packages
version=$(dpkg-parsechangelog -l "$repo/debian/changelog" -S Version)
rm -rf "$out"
mkdir -p "$out/src/tavro-$version"
(cd "$repo" && git ls-files -co --exclude-standard -z | tar --null -T - -c) | tar -x -C "$out/src/tavro-$version"
(cd "$out/src/tavro-$version" &&
    DEB_BUILD_OPTIONS="nocheck parallel=${JOBS:-2}" dpkg-buildpackage -b -us -uc >"$out/build.log" 2>&1) ||
    { tail -n 40 "$out/build.log"; echo "dpkg-buildpackage failed" >&2; exit 1; }
mv "$out"/src/*.deb "$out"/src/*.ddeb "$out"/src/*.changes "$out"/src/*.buildinfo "$out"/ 2>/dev/null || true
rm -rf "$out/src"
ls "$out"/*.deb

# Lintian's warnings fail the build as its errors do; informational tags are
# shown but pass.
lintian --fail-on error,warning --info --display-info "$out"/*.changes | tee "$out/lintian.txt" ||
    { echo "lintian found errors or warnings" >&2; exit 1; }

for package in libtavro1 libtavro-dev tavro; do
    [ -f "$(ls "$out/${package}_${version}"_*.deb)" ] || { echo "no package $package" >&2; exit 1; }
done
echo "libtavro-dev depends on: $(dpkg-deb -f "$out"/libtavro-dev_*.deb Depends)"
echo "tavro depends on: $(dpkg-deb -f "$out"/tavro_*.deb Depends)"
if grep -q -- -dev <<<"$(dpkg-deb -f "$out"/libtavro1_*.deb Depends)"; then
    echo "libtavro1 depends on a development package" >&2
    exit 1
fi

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
for deb in "$out"/*.deb; do dpkg -x "$deb" "$root"; done
"$repo/tests/consumer/check.sh" root "$root"
