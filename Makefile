# The two commands of the project:
#   make run   installs what is missing, builds and starts the game
#   make test  installs what is missing, builds and runs every test
# BUILD_TYPE=Asan selects the address/undefined-behaviour sanitizer build.

BUILD_TYPE ?= RelWithDebInfo
BUILD_DIR ?= build/$(BUILD_TYPE)
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: run test build deps bench clean

deps:
	bash scripts/install-deps

build: deps
	@if [ ! -f $(BUILD_DIR)/CMakeCache.txt ]; then \
	  cmake -S . -B $(BUILD_DIR) $(GENERATOR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE); fi
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/app/mechdrive $(ARGS)

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf build
