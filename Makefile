# make run: install what is missing, build, prepare build/game/ and start the game there.
# make test: the same build, then every test.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench sanitize crash-test check-options reset-game clean \
	format check-format fuzz soak game lint docs layers screenshots deb dist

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

# The real program killed with SIGKILL while it saves, 200 times (a few minutes; make test runs
# three). Run it inside a network namespace of its own: unshare -n make crash-test.
crash-test: build
	@cd $(BUILD) && LANTERNFALL_SAVE_CRASH_TRIALS=200 ./tests/lanternfall_process_tests \
		--gtest_filter='SaveCrash.*'

# The optional builds keep compiling: the developer build and the debug start, each built whole
# (game, tool, game folder, tests) in a folder of its own. The tests run in make test; only those
# that exist in the developer build alone (their names start with Developer: its keys, the reload
# key, the notice of a failed line) run here in build-dev. Both builds ask for the tests, so a
# build-dev made without them (as the writers' guide makes it) gets them again; finding no
# developer test is a failure.
check-options:
	@$(MAKE) build BUILD=build-dev \
		CMAKE_FLAGS="-DLANTERNFALL_DEV_BUILD=ON -DLANTERNFALL_BENCH=OFF -DLANTERNFALL_TESTS=ON"
	@cd build-dev && ctest -R '^Developer' -j $(JOBS) --output-on-failure --no-tests=error
	@$(MAKE) build BUILD=build-debug-start \
		CMAKE_FLAGS="-DLANTERNFALL_DEBUG_START=ON -DLANTERNFALL_BENCH=OFF -DLANTERNFALL_TESTS=ON"

# The scenario writer's loop: after editing demo/scripts/*.txt, `make game` scrambles the changed
# scripts into $(BUILD)/game/script and lints them against the game folder (well under a second;
# a lint error fails it, the folder written), `make lint` checks every script, and F5 in the
# developer build reads the running script again.
# make game brings the game folder up to date with the tool already built (make build rebuilds the
# program and the tool).
# LABELS=1 writes each picture's file name, label and state over it, for checking the assets; the
# next make game or make build without it makes them again as they ship.
LABELS ?= 0
GAME_FOLDER = bash demo/build-game.sh --tool $(BUILD)/lanternfall-tool --src demo \
	--out $(BUILD)/game --work $(BUILD)/demo-work --jobs $(JOBS)
game:
	@if [ -x $(BUILD)/lanternfall-tool ] && [ -x $(BUILD)/game/lanternfall ]; then \
		$(GAME_FOLDER) --lint $(if $(filter 1,$(LABELS)),--labels); \
	else $(MAKE) build && $(GAME_FOLDER) --lint $(if $(filter 1,$(LABELS)),--labels); fi

lint:
	@if [ -x $(BUILD)/lanternfall-tool ] && [ -x $(BUILD)/game/lanternfall ]; then \
		$(GAME_FOLDER); else $(MAKE) build; fi
	@status=0; for f in demo/scripts/*.txt; do \
		$(BUILD)/lanternfall-tool lint "$$f" --game $(BUILD)/game || status=1; done; exit $$status

# docs/commands.md: the command reference, made from the interpreter's command table.
docs:
	@cmake --build $(BUILD) --target lanternfall-tool -j $(JOBS) > /dev/null
	@$(BUILD)/lanternfall-tool commands --markdown > docs/commands.md
	@echo "docs/commands.md written"

# The fuzzing targets (libFuzzer, clang, ASan + UBSan) in build-fuzz/, each run SECONDS seconds
# (three at a time) on its corpus; prints each target's executions and coverage. FORK=N runs
# each target as N worker processes. Not part of make test: clang is installed only when fuzzing
# is asked for.
SECONDS ?= 60
FORK ?= 0
fuzz: build
	@bash scripts/install-deps.sh fuzz
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -DLANTERNFALL_FUZZ=ON \
		-DLANTERNFALL_FUZZ_GAME_DIR=$(abspath $(BUILD))/game -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@FUZZ_FORK=$(FORK) bash scripts/run-fuzz.sh build-fuzz $(abspath $(BUILD))/game $(SECONDS)

# The random-input soak over every scene for FRAMES frames (make test runs a short one); prints
# the scenes reached and the live handles and memory at every entry of the title.
FRAMES ?= 100000
soak: build
	@cd $(BUILD) && LANTERNFALL_SOAK_FRAMES=$(FRAMES) ./tests/tests_soak

# The README's screenshots (docs/screenshots/), taken from the real game under a private X server.
# Run it inside a network namespace of its own: unshare -n make screenshots.
screenshots: build
	@bash scripts/screenshots.sh $(BUILD) docs/screenshots

# A new Description and vector; the slot pictures go with the slots they showed.
reset-game:
	@rm -f $(BUILD)/game/Description $(BUILD)/game/vector $(BUILD)/game/save/save*.png
	@cmake --build $(BUILD) --target game_folder

clean:
	@rm -rf $(BUILD)

# The repository's .clang-format over every C++ source it tracks.
format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

check-format:
	@bash scripts/check-format.sh

# The layering check with its report: the parts and their layers, the includes between them, and
# the circles between modules (each inside one part). The build runs the check without the report.
layers:
	@cmake -DSOURCE_DIR=$(CURDIR) -DREPORT=ON -P cmake/check_layers.cmake

# Shipping a game to players. make deb: the Debian package $(PROGRAM)_<version>_<arch>.deb;
# make dist: the archive lanternfall-$(NAME)-linux-<machine>.tar.gz, unpacked and started
# anywhere; both in build-ship/. GAME is the game folder (default the demo's), NAME its name (the
# folders share/lanternfall/NAME/ and ~/.local/share/lanternfall/NAME/); PROGRAM the command and
# package (lanternfall for the demo, else NAME); VERSION, TITLE, SUMMARY, DESCRIPTION, ICON (a
# square picture), LICENSE (SPDX), MAINTAINER ("Name <mail>") describe it; DB the folder of its
# Description and vector as shipped (default the pristine ones make game keeps beside GAME).
GAME ?= $(BUILD)/game
NAME ?= demo
SHIP_ARGS = --game "$(GAME)" --name "$(NAME)" --program "$(PROGRAM)" --version "$(or $(VERSION),0.1.0)" \
	--title "$(TITLE)" --summary "$(SUMMARY)" --description "$(DESCRIPTION)" --icon "$(ICON)" \
	--db "$(DB)" --license "$(or $(LICENSE),LicenseRef-proprietary)" --maintainer "$(MAINTAINER)" \
	--tool $(BUILD)/lanternfall-tool --build build-ship --out build-ship --jobs $(JOBS)

deb: build
	@bash scripts/install-deps.sh ship
	@bash scripts/ship.sh deb $(SHIP_ARGS)

dist: build
	@bash scripts/ship.sh dist $(SHIP_ARGS)
