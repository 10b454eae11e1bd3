# Entry points for a fresh Debian 12 machine; everything else is CMake presets.
#   make demo     install what is missing, build, run a short tour of the tavro command
#   make test     install what is missing, build, run the whole test suite: plain,
#                 built by clang, under AddressSanitizer and UndefinedBehaviorSanitizer,
#                 the concurrency tests under ThreadSanitizer, every fuzzer briefly,
#                 the Python module, the WebAssembly package and page, and the
#                 Debian packages with lintian and their consumers
#   make bench    install what is missing, build optimised, print the benchmark ratios
#   make package  build the Debian packages into build/packages/ and check them
#   make python-install  build the Python module and install it for /usr/bin/python3
#   make fuzz     run every fuzzer for FUZZ_SECONDS (60 by default) on a copy of
#                 its corpus, then once over the committed corpus
#   make wasm     build the WebAssembly package (build/wasm/package, packed as
#                 build/wasm/tavro-VERSION.tgz) and the calculator page (build/wasm/page)

# Each target installs only what it needs: the library and the command first.
# The demo's Python lines need the module, so its build packages come first too.
# LTC's audio libraries are found through pkg-config.
PACKAGES := cmake ninja-build g++ libboost-dev libcli11-dev python3 python3-dev pybind11-dev \
            pkg-config libltc-dev libsndfile1-dev
# The Python module's tests and benchmark run on Debian's interpreter, which these packages serve.
PYTHON := /usr/bin/python3
PYTHON_TEST_PACKAGES := python3-numpy python3-pytest python3-hypothesis mypy
TEST_PACKAGES := $(PACKAGES) clang clang-format libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev libavutil-dev \
                 pkg-config file help2man man-db dpkg-dev debhelper lintian $(PYTHON_TEST_PACKAGES)
BENCH_PACKAGES := $(PACKAGES) libbenchmark-dev libavutil-dev pkg-config $(PYTHON_TEST_PACKAGES)
PACKAGE_PACKAGES := $(PACKAGES) help2man man-db dpkg-dev debhelper lintian pkg-config file
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: deps test-deps bench-deps package-deps demo test build release bench clean test-asan test-tsan \
        format-check test-clang test-python python-install fuzz-build fuzz package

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

bench: bench-deps
	cmake --preset release -DTAVRO_BUILD_BENCHMARKS=ON
	cmake --build --preset release
	python3 bench/compare build/release
	$(PYTHON) bench/python-compare build/release
	$(MAKE) bench-wasm

build: test-deps
	cmake --preset dev
	cmake --build --preset dev

test: format-check build
	ctest --preset dev
	$(MAKE) test-clang test-python test-wasm test-asan test-tsan
	$(MAKE) fuzz FUZZ_SECONDS=30
	$(MAKE) package

# Every C++ file as Debian's clang-format writes it with the style of .clang-format.
format-check: test-deps
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

test-clang: test-deps
	cmake --preset clang
	cmake --build --preset clang
	ctest --preset clang

test-python: build
	TAVRO_BUILD_DIR=build/dev $(PYTHON) -m pytest -q -p no:cacheprovider python/tests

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
# checks and benchmark use puppeteer-core and smpte-timecode, installed by npm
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
test-wasm: build wasm wasm/node_modules
	rm -rf build/wasm/packed && mkdir -p build/wasm/packed
	tar -xzf build/wasm/tavro-*.tgz -C build/wasm/packed
	TAVRO_WASM_PACKAGE=build/wasm/packed/package TAVRO_COMMAND=build/dev/cli/tavro \
	    node --test wasm/test/package.test.js wasm/test/types.test.js wasm/test/command.test.js \
	        wasm/test/page.test.js
	$(PYTHON) tests/docs/check_docs.py --only javascript --node-package build/wasm/packed/package README.md docs

bench-wasm: release wasm wasm/node_modules
	node wasm/bench/compare.js build/release/cli/tavro
	taskset -c 0,1 node wasm/bench/page.js

clean:
	rm -rf build
