# The whole set-up on a fresh machine is `make run` or `make test`: both install what they need.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_BENCH ?= build-bench
BUILD_TSAN ?= build-tsan
BUILD_WEB  ?= build-web
# make run-web: where the page is served (WEB_HOST=0.0.0.0 to reach it from a phone on the same network).
WEB_HOST   ?= 127.0.0.1
WEB_PORT   ?= 8080
# make fuzz: seconds each harness runs.
FUZZ_SECONDS ?= 60
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja
# Tests that open a GL context (the desktop renderer, its smoke tests, the desktop binary).
GL_TESTS   := Gles|UiDrawer|DesktopSmoke|DesktopScreens|WithoutHeadless

.PHONY: all deps configure build run test web web-deps run-web test-web asan-build test-asan test-tsan fuzz durability soak bench compare-dumps screenshots replays-record navmesh-record clean

all: build

deps:
	@scripts/setup-deps

configure: deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: configure
	cmake --build $(BUILD) -j $(JOBS) --target gumbrawl
	$(BUILD)/gumbrawl $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The sanitizer build is clang's, with the fuzz targets (fuzz/) built from the same objects; -O1
# (asserts kept) runs the suite several times faster than -O0 and loses no sanitizer check.
# A build folder g++ configured is started afresh (CMake cannot change its compiler).
asan-build: deps
	@if [ -f $(BUILD_ASAN)/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang' $(BUILD_ASAN)/CMakeCache.txt; then \
	  echo "$(BUILD_ASAN) was configured for another compiler; starting it afresh"; rm -rf $(BUILD_ASAN); fi
	cmake -S . -B $(BUILD_ASAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DGUMBRAWL_SANITIZE=ON -DGUMBRAWL_FUZZ=ON
	cmake --build $(BUILD_ASAN) -j $(JOBS)

# Mesa's software GL keeps memory past exit and its threads can crash the leak checker's
# stop-the-world, so the GL tests run with every address check but the leak check.
test-asan: asan-build
	cd $(BUILD_ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -E '$(GL_TESTS)'
	cd $(BUILD_ASAN) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -R '$(GL_TESTS)'

# The headless suite (not the GL tests: Mesa's own threads are not ours to check) under
# ThreadSanitizer, in its own build folder. -O1 with line tables only: half the build of -O2 -g,
# the same run time and full stacks in reports.
test-tsan: deps
	cmake -S . -B $(BUILD_TSAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGUMBRAWL_TSAN=ON \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG"
	cmake --build $(BUILD_TSAN) -j $(JOBS)
	cd $(BUILD_TSAN) && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
	  ctest --output-on-failure -j $(JOBS) -E '$(GL_TESTS)'

# Each harness for FUZZ_SECONDS from its seeds (fuzz/corpus); see fuzz/README.md.
fuzz: asan-build
	fuzz/run $(BUILD_ASAN) $(FUZZ_SECONDS)

# The real binary SIGKILLed at KILLS random moments of its scripted runs (make test runs 8), after
# the kills before, inside and after each chosen event; nothing stored may be lost.
KILLS ?= 300
durability: build
	cd $(BUILD) && GUMBRAWL_DURABILITY_KILLS=$(KILLS) ./gumbrawl_tests --gtest_filter='Durability.*'

bench: deps
	cmake -S . -B $(BUILD_BENCH) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DGUMBRAWL_TESTS=OFF -DGUMBRAWL_BENCH=ON
	cmake --build $(BUILD_BENCH) -j $(JOBS) --target gumbrawl_bench
	$(BUILD_BENCH)/gumbrawl_bench

# Behaviour kept: the same headless runs (scripts/dump-runs, scripts/screenshots) on BASE and on the
# working tree give byte-identical state dumps.
BASE ?= main
compare-dumps: deps
	JOBS=$(JOBS) scripts/compare-dumps $(BASE)

# The game scene under the bot for WAVES waves (default 10,000), a line every EVERY waves:
# waves won, scene objects, resident memory and waves per CPU second.
WAVES ?= 10000
EVERY ?= 100
soak: configure
	cmake --build $(BUILD) -j $(JOBS) --target gumbrawl_soak
	$(BUILD)/gumbrawl_soak --waves $(WAVES) --every $(EVERY)

# The README's pictures: docs/screenshots/NAME.png at 1280 x 720 from each scripts/screenshots/NAME.txt,
# under xvfb-run (or SDL's offscreen driver without it). The desktop smoke tests play the same scripts.
screenshots: configure
	cmake --build $(BUILD) -j $(JOBS) --target gumbrawl
	scripts/screenshots/take $(BUILD)/gumbrawl docs/screenshots 1280 720

# The replay corpus (tests/replays/) recorded anew; prints what differs between old and new dumps.
replays-record: configure
	cmake --build $(BUILD) -j $(JOBS) --target gumbrawl
	scripts/replays-record $(BUILD)

# The game scene's navigation mesh baked anew from the levels (content/data/arena.navmesh); a test
# fails while the file is not what the levels make.
navmesh-record: configure
	cmake --build $(BUILD) -j $(JOBS) --target gumbrawl_navbake
	$(BUILD)/gumbrawl_navbake content/data/arena.navmesh

# The browser build (emscripten; scripts/setup-web-deps installs it and builds the libraries into a
# prefix outside the clone, once): the page, its .js/.wasm/.data and the navigation module in
# $(BUILD_WEB)/, and the headless game and the unit tests as wasm for node.
# Debian's emscripten finds its JS tools among Debian's node modules.
WEB_ENV := NODE_PATH=/usr/share/nodejs
web-deps:
	@scripts/setup-web-deps

web: web-deps
	emcmake cmake -S . -B $(BUILD_WEB) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release \
	  -DGUMBRAWL_WEB_NAV_DIST="$$(scripts/setup-web-nav)" \
	  $${GUMBRAWL_WEB_PREFIX:+-DGUMBRAWL_WEB_PREFIX="$$GUMBRAWL_WEB_PREFIX"}
	$(WEB_ENV) cmake --build $(BUILD_WEB) -j $(JOBS) --target gumbrawl gumbrawl_node

run-web: web
	@echo "gumbrawl: the game is at http://$(WEB_HOST):$(WEB_PORT)/ (Ctrl+C stops the server)"
	python3 -m http.server --bind $(WEB_HOST) --directory $(BUILD_WEB) $(WEB_PORT)

# The wasm unit tests under node, native against wasm dumps, and the phone page in headless Chromium.
test-web: web configure
	cmake --build $(BUILD) -j $(JOBS) --target gumbrawl
	$(WEB_ENV) cmake --build $(BUILD_WEB) -j $(JOBS) --target gumbrawl_tests
	GUMBRAWL_WEB_NAV_JS="$$(scripts/setup-web-nav)/recast-navigation.wasm-compat.js" scripts/test-web $(BUILD) $(BUILD_WEB)

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_BENCH) $(BUILD_TSAN) $(BUILD_WEB)
