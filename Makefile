# Entry points for a fresh Debian 12 machine; everything else is CMake presets.
#   make demo   install what is missing, build, run a short tour of the tavro command
#   make test   install what is missing, build, run the whole test suite
#   make bench  install what is missing, build optimised, print the benchmark ratios

PACKAGES := cmake ninja-build g++ clang libclang-rt-14-dev pkg-config dpkg-dev file \
            libboost-dev libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev libavutil-dev python3
SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: deps demo test build release bench clean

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

bench: release
	python3 bench/compare build/release

build: deps
	cmake --preset dev
	cmake --build --preset dev

test: build
	ctest --preset dev

clean:
	rm -rf build
