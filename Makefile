# Entry points for a fresh Debian 12 machine; everything else is CMake presets.
#   make demo     install what is missing, build, run a short tour of the tavro command
#   make test     install what is missing, build, run the whole test suite: the
#                 Debian package build, which runs it built by g++ with Debian's
#                 flags (the Python module and the pages of docs/ included), with
#                 lintian and the packages' own tests; built by clang; under
#                 AddressSanitizer and UndefinedBehaviorSanitizer; the concurrency
#                 tests under ThreadSanitizer; every fuzzer briefly; the
#                 WebAssembly package and page
#   make bench    install what is missing, build as the packages are built and at -O3,
#                 run every benchmark and print one table of their ratios
#   make package  build the Debian packages into build/packages/ and check them
#   make check    build (preset dev) and run its test suite: the quick check while working
#   make python-install  build the Python module and install it for /usr/bin/python3
#   make python-uninstall  remove exactly what make python-install wrote
#   make fuzz     run every fuzzer for FUZZ_SECONDS (60 by default) on a copy of
#                 its corpus, then once over the committed corpus
#   make wasm     build the WebAssembly package (build/wasm/package, packed as
#                 build/wasm/tavro-VERSION.tgz) and the calculator page (build/wasm/page)

# Each target installs only what it needs: the library and the command first.
# The demo's Python lines need the module, so its build packages come first too.
# LTC's audio libraries are found through pkg-config.
PACKAGES := cmake ninja-build g++ libboost-dev libcli11-dev python3 python3-dev \
            pkg-config libltc-dev libsndfile1-dev
# The Python module's tests and benchmark run on Debian's interpreter, which these packages serve.
PYTHON := /usr/bin/python3
PYTHON_TEST_PACKAGES := python3-numpy python3-pytest python3-hypothesis mypy
TEST_PACKAGES := $(PACKAGES) clang clang-format libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev libavutil-dev \
                 pkg-config file man-db dpkg-dev debhelper dh-python lintian $(PYTHON_TEST_PACKAGES)
BENCH_PACKAGES := $(PACKAGES) libbenchmark-dev libavutil-dev pkg-config dpkg-dev $(PYTHON_TEST_PACKAGES)
# What debian/control's Build-Depends name, tests included, and the package check's tools.
PACKAGE_PACKAGES := $(PACKAGES) man-db dpkg-dev debhelper dh-python lintian pkg-config file \
                    libgtest-dev libgmock-dev $(PYTHON_TEST_PACKAGES)
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: deps test-deps bench-deps package-deps demo test check build release bench clean test-asan test-tsan \
        format-check build-clang test-clang test-python python-install python-uninstall fuzz-build fuzz package

test-deps: PACKAGES := $(TEST_PACKAGES)
bench-deps: PACKAGES := $(BENCH_PACKAGES)
package-deps: PACKAGES := $(PACKAGE_PACKAGES)
deps test-deps bench-deps package-deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q '^install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	    echo "Installing missing packages:" $$missing; \
	    $(SUDO) apt-get update -qq && \
	    DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	else echo "All build dependencies are installed."; fi

release: deps
	cmake --preset release
	cmake --build --preset release

demo: release
	./cli/demo.sh build/release/cli/tavro
	@echo '$$ cat python/examples/demo.py'; cat python/examples/demo.py
	@echo '$$ /usr/bin/python3 python/examples/demo.py'; PYTHONPATH=build/release/python $(PYTHON) python/examples/demo.py
	@echo "The timecode calculator page: run make wasm, then open build/wasm/page/index.html in a browser"
	@echo "(file://$(CURDIR)/build/wasm/page/index.html): static files, no server and no network needed."

python-install: deps
	cmake --preset release
	cmake --build --preset release --target tavro_python
	$(SUDO) cmake --install build/release --component python

# Where the install went: the release build's setting, else the interpreter's own site folder.
PYTHON_SITE = $(shell sed -n 's/^TAVRO_PYTHON_SITE_DIR:PATH=//p' build/release/CMakeCache.txt 2>/dev/null | grep . || \
                $(PYTHON) -c 'import sysconfig; print(sysconfig.get_path("platlib"))')
python-uninstall:
	$(SUDO) $(PYTHON) python/dist_info.py remove "$(PYTHON_SITE)"

# make bench ends with one table of ratios: each part in BENCH_PARTS adds its
# rows to the file that TAVRO_BENCH_ROWS names (bench/benchrows.py says how)
# and bench/table prints them. A part that fails fails make bench, after the
# table of the others. Single-threaded timings run on CPU BENCH_CPU.
BENCH_PARTS := bench-cpp bench-ltc bench-edl bench-python bench-wasm
BENCH_ROWS := build/bench/rows.jsonl
BENCH_CPU ?= $(shell echo $$(( $$(nproc) - 1 )))

.PHONY: bench-release bench-package-flags bench-cpp bench-ltc bench-edl bench-python

bench: bench-deps
	rm -f $(BENCH_ROWS) && mkdir -p $(dir $(BENCH_ROWS))
	TAVRO_BENCH_ROWS=$(CURDIR)/$(BENCH_ROWS) $(MAKE) --no-print-directory -j1 $(BENCH_PARTS); \
	    status=$$?; $(PYTHON) bench/table $(BENCH_ROWS) && exit $$status

bench-release: bench-deps
	cmake --preset release -DTAVRO_BUILD_BENCHMARKS=ON
	cmake --build --preset release

# The libraries as Debian's package build makes them: the flags of
# dpkg-buildflags with debian/rules' hardening=+all, CPPFLAGS added to
# CXXFLAGS as debhelper does (CMake reads no CPPFLAGS).
BUILDFLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
bench-package-flags: bench-deps
	cmake --preset package-flags -DCMAKE_CXX_FLAGS="$$($(BUILDFLAGS) CXXFLAGS) $$($(BUILDFLAGS) CPPFLAGS)" \
	    -DCMAKE_EXE_LINKER_FLAGS="$$($(BUILDFLAGS) LDFLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$$($(BUILDFLAGS) LDFLAGS)" \
	    -DCMAKE_MODULE_LINKER_FLAGS="$$($(BUILDFLAGS) LDFLAGS)"
	cmake --build --preset package-flags

bench-cpp: bench-release bench-package-flags
	$(PYTHON) bench/compare --pin $(BENCH_CPU) --build "C++, package flags (-O2, hardening)=build/package-flags" \
	    --build "C++, -O3 (release preset)=build/release"

bench-edl: bench-release bench-package-flags
	$(PYTHON) bench/edl-compare --pin $(BENCH_CPU) --build "EDL, package flags=build/package-flags" \
	    --build "EDL, -O3=build/release"

bench-ltc: bench-release bench-package-flags
	$(PYTHON) bench/ltc-compare --pin $(BENCH_CPU) --build "LTC, package flags=build/package-flags" \
	    --build "LTC, -O3=build/release"

bench-python: bench-release bench-package-flags
	$(PYTHON) bench/python-compare --pin $(BENCH_CPU) --section "Python, package flags" build/package-flags
	$(PYTHON) bench/python-compare --pin $(BENCH_CPU) --section "Python, -O3" --calls-only build/release

build: test-deps
	cmake --preset dev
	cmake --build --preset dev

# Each build is made once: the package build is the g++ build of the whole
# suite, and the WebAssembly tests compare with the clang build's command.
test: format-check
	$(MAKE) package test-clang test-wasm test-asan test-tsan
	$(MAKE) fuzz FUZZ_SECONDS=30

check: build
	ctest --preset dev

# Every C++ file as Debian's clang-format writes it with the style of .clang-format.
format-check: test-deps
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

build-clang: test-deps
	cmake --preset clang
	cmake --build --preset clang

test-clang: build-clang
	ctest --preset clang

# The Python package's pytest suite alone (ctest --preset dev runs it with the rest).
test-python: build
	ctest --preset dev -R '^python$$' --output-on-failure

test-asan: test-deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

test-tsan: test-deps
	cmake --preset tsan
	cmake --build --preset tsan
	ctest --preset tsan

package: package-deps
	packaging/check-packages.sh

FUZZ_SECONDS ?= 60
FUZZERS := fuzz_string_to_number fuzz_guid fuzz_timecode_format fuzz_timecode_parse \
           fuzz_bars_and_beats fuzz_notes fuzz_handlers fuzz_strict_reader fuzz_frame_rate fuzz_ltc fuzz_edl

fuzz-build: test-deps
	cmake --preset fuzz
	cmake --build --preset fuzz --target $(FUZZERS)

# The committed seeds stay small: what a run finds goes to a copy. A failing
# input is kept as build/fuzz/<fuzzer>-crash-*, and the run's log is printed.
# Each fuzzer runs on one core, FUZZ_JOBS of them at a time.
FUZZ_JOBS ?= 2
fuzz: fuzz-build
	@$(MAKE) --no-print-directory -j$(FUZZ_JOBS) $(addprefix fuzz-run-,$(FUZZERS))

fuzz-run-%:
	@work=build/fuzz/corpus-work/$*; log=build/fuzz/$*.log; \
	rm -rf $$work && mkdir -p $$work && cp fuzz/corpus/$*/* $$work/ || exit 1; \
	if ! build/fuzz/fuzz/$* -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	        -artifact_prefix=build/fuzz/$*- $$work >$$log 2>&1 || \
	   ! build/fuzz/fuzz/$* -runs=0 fuzz/corpus/$* >>$$log 2>&1; then \
	    tail -n 40 $$log; echo "$*: FAILED"; exit 1; fi; \
	echo "$*: $$(grep -h -m 1 'DONE' $$log)"

# The WebAssembly build, its npm package and the calculator page (wasm/). Its
# checks and benchmark use puppeteer-core, typescript, esbuild and smpte-timecode, installed by npm
# from wasm/package-lock.json into wasm/node_modules, with no install scripts.
WASM_PACKAGES := emscripten nodejs chromium

.PHONY: deps-wasm wasm test-wasm bench-wasm

deps-wasm:
	@$(MAKE) --no-print-directory deps PACKAGES="$(WASM_PACKAGES)"
	@command -v npm >/dev/null || $(MAKE) --no-print-directory deps PACKAGES=npm

wasm: deps-wasm
	cmake --preset wasm
	cmake --build --preset wasm
	rm -f build/wasm/tavro-*.tgz
	cd build/wasm && npm pack ./package

wasm/node_modules: wasm/package.json wasm/package-lock.json | deps-wasm
	cd wasm && npm ci
	touch $@

# The tests run on the package as npm pack packed it.
test-wasm: build-clang wasm wasm/node_modules
	rm -rf build/wasm/packed && mkdir -p build/wasm/packed
	tar -xzf build/wasm/tavro-*.tgz -C build/wasm/packed
	TAVRO_WASM_PACKAGE=build/wasm/packed/package TAVRO_COMMAND=build/clang/cli/tavro \
	    node --test wasm/test/package.test.js wasm/test/conformance.test.js wasm/test/consumers.test.js \
	        wasm/test/command.test.js wasm/test/page.test.js
	$(PYTHON) tests/docs/check_docs.py --only javascript --node-package build/wasm/packed/package README.md docs

bench-wasm: wasm wasm/node_modules
	$(if $(BENCH_CPU),taskset -c $(BENCH_CPU)) node wasm/bench/compare.js
	taskset -c 0,1 node wasm/bench/page.js

clean:
	rm -rf build
