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

# The drawing benchmarks run on two cores (BENCH_CPUS) with two rasteriser
# threads, so a figure means the same on any machine (a headless part in
# them pins itself to one of the two); the others on the first of those cores.
BENCH_CPUS ?= 0,1
comma := ,
BENCH_CPU = $(firstword $(subst $(comma), ,$(BENCH_CPUS)))
DRAWN_BENCHES := bench_gameplay bench_render

bench: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks
	@for b in $(BUILD_DIR)/bench/bench_*; do \
	  [ -x "$$b" ] || continue; \
	  case " $(DRAWN_BENCHES) " in \
	    *" $$(basename $$b) "*) echo "== $$(basename $$b) on CPUs $(BENCH_CPUS), LP_NUM_THREADS=2"; \
	                            LP_NUM_THREADS=2 taskset -c $(BENCH_CPUS) "$$b" ;; \
	    *) echo "== $$(basename $$b) on CPU $(BENCH_CPU)"; taskset -c $(BENCH_CPU) "$$b" ;; \
	  esac; \
	done

clean:
	rm -rf build
