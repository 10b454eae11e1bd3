#!/usr/bin/env bash
# Builds the Debian packages into build/packages/ as a user of the source
# would, with dpkg-buildpackage from a copy of the tracked tree, which runs
# the test suite (DEB_BUILD_OPTIONS=nocheck in the environment leaves it out).
# Then checks them:
#  - lintian: any error, and any warning that the package sources do not
#    override with a reason, fails;
#  - each package holds what its description says, and only the general
#    interface's runtime package depends on libltc and libsndfile;
#  - the tests of debian/tests run against the packages unpacked with dpkg -x
#    into a scratch root, and a consumer of the general interface builds with
#    its two packages alone;
#  - a second build, from another folder and without the tests, gives the
#    same packages byte for byte.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
out=$repo/build/packages
version=$(dpkg-parsechangelog -l "$repo/debian/changelog" -S Version)
jobs=${JOBS:-$(nproc)}
fail() { echo "$*" >&2; exit 1; }

# build FOLDER OPTIONS: the packages of a copy of the tree in FOLDER, moved
# into FOLDER/debs.
build() {
    local folder=$1 options=$2
    rm -rf "$folder"
    mkdir -p "$folder/src/tavro-$version" "$folder/debs"
    (cd "$repo" && git ls-files -co --exclude-standard -z | tar --null -T - -c) | tar -x -C "$folder/src/tavro-$version"
    (cd "$folder/src/tavro-$version" &&
        DEB_BUILD_OPTIONS="${options:+$options }parallel=$jobs" dpkg-buildpackage -b -us -uc >"$folder/build.log" 2>&1) ||
        { tail -n 60 "$folder/build.log"; fail "dpkg-buildpackage failed in $folder (log: $folder/build.log)"; }
    mv "$folder"/src/*.deb "$folder"/src/*.ddeb "$folder"/src/*.changes "$folder"/src/*.buildinfo "$folder/debs/" \
        2>/dev/null || true
    rm -rf "$folder/src"
}

rm -rf "$out"
build "$out" "${DEB_BUILD_OPTIONS:-}"
mv "$out"/debs/* "$out/" && rmdir "$out/debs"
ls "$out"/*.deb
# The test suite's summary, from the build's log.
grep -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$out/build.log" || true

# Lintian's warnings fail the build as its errors do; informational tags are
# shown but pass.
lintian --fail-on error,warning --info --display-info "$out"/*.changes | tee "$out/lintian.txt" ||
    fail "lintian found errors or warnings"

deb() { ls "$out/${1}_${version}"_*.deb 2>/dev/null || fail "no package $1"; }
files() { dpkg-deb -c "$(deb "$1")" | awk '{ print $6 }' | sed 's|^\./|/|'; }
depends() { dpkg-deb -f "$(deb "$1")" Depends; }
# holds PACKAGE PATTERN...: the package's files that are no folder, and no
# file of its documentation, each match one of the patterns (grep -E), and
# each pattern matches one at least.
holds() {
    local package=$1 held pattern
    shift
    held=$(files "$package" | grep -v '/$' | grep -v "^/usr/share/doc/")
    for pattern in "$@"; do
        grep -qE "^($pattern)$" <<<"$held" || fail "$package holds nothing of $pattern"
        held=$(grep -vE "^($pattern)$" <<<"$held" || true)
    done
    [ -z "$held" ] || fail "$package also holds: $held"
}
lib=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)
holds libtavro1 "$lib/libTavro\.so\.1(\.[0-9.]+)?" "$lib/libvantrel\.so\.1(\.[0-9.]+)?"
holds libtavrotimecode2 "$lib/libTavroTimecode\.so\.2(\.[0-9.]+)?"
holds libtavro-dev "/usr/include/tavro/(Core|Utility)/.*\.h" "$lib/lib(Tavro|vantrel)\.so" "$lib/cmake/Tavro/.*" \
    "$lib/pkgconfig/(tavro|vantrel)\.pc"
holds libtavrotimecode-dev "/usr/include/tavro/Timecode/.*\.h" "$lib/libTavroTimecode\.so" \
    "$lib/cmake/TavroTimecode/.*" "$lib/pkgconfig/tavro-timecode\.pc"
holds tavro /usr/bin/tavro /usr/share/man/man1/tavro\.1\.gz /usr/share/bash-completion/completions/tavro
holds python3-tavro "/usr/lib/python3/dist-packages/tavro(-[0-9.]+\.dist-info)?/.*"
for package in libtavro1 libtavro-dev libtavrotimecode-dev tavro python3-tavro; do
    if grep -qE 'libltc|libsndfile' <<<"$(depends $package)"; then fail "$package depends on LTC's libraries"; fi
done
grep -q libltc <<<"$(depends libtavrotimecode2)" || fail "libtavrotimecode2 does not depend on libltc"
boost=$(sed -n 's/^#define BOOST_LIB_VERSION "\([0-9]*\)_\([0-9]*\)"/\1.\2/p' /usr/include/boost/version.hpp)
grep -qw "libboost$boost-dev" <<<"$(depends libtavro-dev)" || fail "libtavro-dev does not depend on Boost $boost"
if grep -q boost <<<"$(depends libtavrotimecode-dev)"; then fail "libtavrotimecode-dev depends on Boost"; fi
for package in tavro python3-tavro; do
    grep -q libtavrotimecode2 <<<"$(depends $package)" || fail "$package does not depend on libtavrotimecode2"
    if grep -q libtavro1 <<<"$(depends $package)"; then fail "$package depends on the host library"; fi
done
for package in libtavro1 libtavrotimecode2 libtavro-dev libtavrotimecode-dev tavro python3-tavro; do
    echo "$package depends on: $(depends $package)"
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
for deb in "$out"/*.deb; do dpkg -x "$deb" "$root/all"; done
for test in $(sed -n 's/^Tests: *//p' "$repo/debian/tests/control"); do
    echo "debian/tests/$test:"
    (cd "$repo" && TAVRO_ROOT=$root/all "debian/tests/$test") || fail "debian/tests/$test failed"
done
for package in libtavrotimecode2 libtavrotimecode-dev; do dpkg -x "$(deb $package)" "$root/timecode"; done
"$repo/tests/consumer/check.sh" root "$root/timecode" timecode

# The second build differs in its folder alone.
build "$out/other-folder" nocheck
for built in "$out"/*.deb "$out"/*.ddeb; do
    [ -e "$built" ] || continue
    cmp -s "$built" "$out/other-folder/debs/$(basename "$built")" ||
        fail "$(basename "$built") differs when built in another folder"
done
echo "the packages are the same from $out and from $out/other-folder"
rm -rf "$out/other-folder"
