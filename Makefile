# The whole set-up on a fresh machine is `make run` or `make test`: both install what they need.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_BENCH ?= build-bench
JOBS       ?= $(shell nproc)
CMAKE_GEN  := -G Ninja
# Tests that open a GL context (the desktop renderer, its smoke tests, the desktop binary).
GL_TESTS   := Gles|UiDrawer|DesktopSmoke|DesktopScreens|WithoutHeadless

.PHONY: all deps configure build run test test-asan bench soak screenshots clean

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

# Mesa's software GL keeps memory past exit and its threads can crash the leak checker's
# stop-the-world, so the GL tests run with every address check but the leak check.
test-asan: deps
	cmake -S . -B $(BUILD_ASAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DGUMBRAWL_SANITIZE=ON
	cmake --build $(BUILD_ASAN) -j $(JOBS)
	cd $(BUILD_ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -E '$(GL_TESTS)'
	cd $(BUILD_ASAN) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -R '$(GL_TESTS)'

bench: deps
	cmake -S . -B $(BUILD_BENCH) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DGUMBRAWL_TESTS=OFF -DGUMBRAWL_BENCH=ON
	cmake --build $(BUILD_BENCH) -j $(JOBS) --target gumbrawl_bench
	$(BUILD_BENCH)/gumbrawl_bench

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

clean:
	rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_BENCH)
