# The two commands of the project:
#   make run   installs what is missing, builds the game alone and starts it
#   make test  installs what is missing, builds the game and its tests, runs every test
# `make bench` builds and runs the benchmarks, which nothing else builds.
# BUILD_TYPE=Asan selects the address/undefined-behaviour sanitizer build.

BUILD_TYPE ?= RelWithDebInfo
BUILD_DIR ?= build/$(BUILD_TYPE)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
# Settings for the configure step (CI: -DMECHDRIVE_TEST_WERROR=ON); when
# given they are applied to an existing build folder as well.
CMAKE_ARGS ?=

.PHONY: run test configure deps bench clean

deps:
	bash scripts/install-deps

configure: deps
	@if [ ! -f $(BUILD_DIR)/CMakeCache.txt ] || [ -n "$(CMAKE_ARGS)" ]; then \
	  cmake -S . -B $(BUILD_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS); fi

run: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target mechdrive
	$(BUILD_DIR)/app/mechdrive $(ARGS)

test: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf build
