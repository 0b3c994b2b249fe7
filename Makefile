# Thin wrapper over CMake. The two commands a newcomer needs: `make play` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: play test build setup bench asan clean soak fuzz web web-serve web-check web-test screens
# Plain `make` builds the game and its tools.
.DEFAULT_GOAL := build

setup:
	@scripts/setup

$(BUILD_DIR)/CMakeCache.txt: | setup
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

build: setup $(BUILD_DIR)/CMakeCache.txt
	@cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	@$(BUILD_DIR)/orvo $(ARGS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(BUILD_DIR)/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

asan:
	@$(MAKE) test BUILD_DIR=build-asan CMAKE_FLAGS="-DORVO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"

# Long runs kept out of `make test`: sanitized whole-battle soak and crash runs, and the fuzzers.
soak:
	@scripts/soak

fuzz:
	@scripts/fuzz

# The browser build (build-web/) and a local server for it.
web:
	@scripts/web-build

web-serve: web
	@scripts/web-serve

web-check: web
	@scripts/web-check

# The logic tests as wasm under node.
web-test: web
	@scripts/web-test

# Pictures of every scene and panel at four screen sizes, in $(BUILD_DIR)/screens.
# It builds only the game, its resources and packages, so a tool that does not build holds nothing up.
screens: setup $(BUILD_DIR)/CMakeCache.txt
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target orvo
	@scripts/screens --build-dir $(BUILD_DIR) --jobs $(JOBS)

clean:
	@rm -rf $(BUILD_DIR) build-asan
