# make run: install what is missing, build, prepare build/game/ and start the game there.
# make test: the same build, then every test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench sanitize crash-test check-options reset-game clean format \
	check-format

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@echo "== configuring $(BUILD)"
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) > /dev/null

build: configure
	@echo "== building (game, tool, game folder, tests)"
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@echo "== starting the game in $(BUILD)/game"
	@cd $(BUILD)/game && ./lanternfall

test: build
	@echo "== running the tests"
	@cd $(BUILD) && ctest -j $(JOBS) --output-on-failure --timeout 600

bench: build
	@bash scripts/run-bench.sh $(BUILD)

sanitize:
	@$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DLANTERNFALL_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"

# The optional builds keep compiling: the developer build and the debug start, each built whole
# (game, tool, game folder, tests) in a folder of its own. Build only: the tests run in make test.
# The real program killed with SIGKILL while it saves, 200 times (a few minutes; make test runs
# three). Run it inside a network namespace of its own: unshare -n make crash-test.
crash-test: build
	@cd $(BUILD) && LANTERNFALL_SAVE_CRASH_TRIALS=200 ./tests/lanternfall_process_tests \
		--gtest_filter='SaveCrash.*'

check-options:
	@$(MAKE) build BUILD=build-dev CMAKE_FLAGS="-DLANTERNFALL_DEV_BUILD=ON -DLANTERNFALL_BENCH=OFF"
	@$(MAKE) build BUILD=build-debug-start \
		CMAKE_FLAGS="-DLANTERNFALL_DEBUG_START=ON -DLANTERNFALL_BENCH=OFF"

reset-game:
	@rm -f $(BUILD)/game/Description $(BUILD)/game/vector
	@cmake --build $(BUILD) --target game_folder

clean:
	@rm -rf $(BUILD)

# The repository's .clang-format over every C++ source it tracks.
format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

check-format:
	@bash scripts/check-format.sh
