# Entry points for a fresh Debian 12 machine; everything else is CMake presets.
#   make demo   install what is missing, build, run a short tour of the tavro command
#   make test   install what is missing, build, run the whole test suite: plain,
#               under AddressSanitizer and UndefinedBehaviorSanitizer, the
#               concurrency tests under ThreadSanitizer, and every fuzzer briefly
#   make bench  install what is missing, build optimised, print the benchmark ratios
#   make python-install   build the Python module and install it for /usr/bin/python3
#   make fuzz   run every fuzzer for FUZZ_SECONDS (60 by default) on a copy of
#               its corpus, then once over the committed corpus

PACKAGES := cmake ninja-build g++ clang libclang-rt-14-dev pkg-config dpkg-dev file \
            libboost-dev libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev libavutil-dev python3 \
            python3-dev pybind11-dev
# The Python module's tests and benchmark run on Debian's interpreter, which these packages serve.
PYTHON := /usr/bin/python3
PYTHON_TEST_PACKAGES := python3-numpy python3-pytest python3-hypothesis mypy
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: deps demo test build release bench clean test-asan test-tsan test-python python-install fuzz-build fuzz

deps:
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

python-install: deps
	cmake --preset release
	cmake --build --preset release --target tavro_python
	$(SUDO) cmake --install build/release --component python

bench: PACKAGES += $(PYTHON_TEST_PACKAGES)
bench: release
	python3 bench/compare build/release
	$(PYTHON) bench/python-compare build/release

build: deps
	cmake --preset dev
	cmake --build --preset dev

test: PACKAGES += $(PYTHON_TEST_PACKAGES)
test: build
	ctest --preset dev
	$(MAKE) test-python
	$(MAKE) test-asan test-tsan
	$(MAKE) fuzz FUZZ_SECONDS=30

test-python: PACKAGES += $(PYTHON_TEST_PACKAGES)
test-python: build
	TAVRO_BUILD_DIR=build/dev $(PYTHON) -m pytest -q -p no:cacheprovider python/tests

test-asan: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

test-tsan: deps
	cmake --preset tsan
	cmake --build --preset tsan
	ctest --preset tsan

FUZZ_SECONDS ?= 60
FUZZERS := fuzz_string_to_number fuzz_guid fuzz_timecode_format fuzz_timecode_parse \
           fuzz_bars_and_beats fuzz_notes fuzz_handlers fuzz_strict_reader fuzz_frame_rate

fuzz-build: deps
	cmake --preset fuzz
	cmake --build --preset fuzz

# The committed seeds stay small: what a run finds goes to a copy. A failing
# input is kept as build/fuzz/<fuzzer>-crash-*, and the run's log is printed.
fuzz: fuzz-build
	@for f in $(FUZZERS); do \
	    work=build/fuzz/corpus-work/$$f; log=build/fuzz/$$f.log; \
	    rm -rf $$work && mkdir -p $$work && cp fuzz/corpus/$$f/* $$work/ || exit 1; \
	    if ! build/fuzz/fuzz/$$f -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 \
	            -artifact_prefix=build/fuzz/$$f- $$work >$$log 2>&1 || \
	       ! build/fuzz/fuzz/$$f -runs=0 fuzz/corpus/$$f >>$$log 2>&1; then \
	        tail -n 40 $$log; echo "$$f: FAILED"; exit 1; fi; \
	    echo "$$f: $$(grep -h -m 1 'DONE' $$log)"; \
	done

clean:
	rm -rf build
