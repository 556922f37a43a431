# Form Dash: the two commands of the Quick start, plus the developer targets.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

WEB_PORT ?= 8080
WEB_FONT ?= /usr/share/fonts/truetype/wqy/wqy-microhei.ttc
WEB_BUILD = $(abspath $(BUILD))

.PHONY: play test asan bench fuzz killtest setup setup-web release debug web web-serve web-test clean format

setup:
	@./scripts/setup.sh

setup-web:
	@./scripts/setup.sh --web

# The browser build: build/web/ holds the page (index.html, .js, .wasm and
# .data, the packed content and the cut font).
web: setup-web
	@libs=$$(JOBS=$(JOBS) ./scripts/web-libs.sh) && \
	  /usr/bin/python3 tools/fontcut/cut_font.py $(WEB_FONT) $(WEB_BUILD)/emscripten/cjk.ttf content src && \
	  NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(BUILD)/emscripten -DCMAKE_BUILD_TYPE=Release \
	    -DFORMDASH_WEB_LIBS=$$libs -DFORMDASH_WEB_FONT=$(WEB_BUILD)/emscripten/cjk.ttf \
	    -DFORMDASH_WEB_OUT=$(WEB_BUILD)/web >/dev/null && \
	  NODE_PATH=/usr/share/nodejs cmake --build $(BUILD)/emscripten -j $(JOBS)
	@cd $(BUILD)/web && echo "web: $(BUILD)/web, $$(cat index.* | wc -c | awk '{printf "%.1f", $$1/1048576}') MB," \
	  "$$(for f in index.*; do gzip -9c $$f; done | wc -c | awk '{printf "%.1f", $$1/1048576}') MB gzip-compressed"

# Serves build/web on this machine's port $(WEB_PORT) and prints the address.
web-serve: web
	@/usr/bin/python3 scripts/web-serve.py --dir $(BUILD)/web --port $(WEB_PORT)

release: setup
	@cmake -S . -B $(BUILD)/release -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD)/release -j $(JOBS)

debug: setup
	@cmake -S . -B $(BUILD)/debug -DCMAKE_BUILD_TYPE=Debug $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD)/debug -j $(JOBS)

play: release
	@$(BUILD)/release/formdash $(ARGS)

# Every test: the suites on the desktop build, then the browser build played
# in headless Chromium (about a minute; `make web` builds it, and its
# libraries only when their versions change: see scripts/web-libs.sh).
test: release web
	@cd $(BUILD)/release && ctest --output-on-failure -j $(JOBS) --timeout 600
	@FORMDASH_WEB_DIR=$(WEB_BUILD)/web node --test tests/web/

web-test: web
	@FORMDASH_WEB_DIR=$(WEB_BUILD)/web node --test tests/web/

asan: setup
	@cmake -S . -B $(BUILD)/asan -DCMAKE_BUILD_TYPE=Debug -DFORMDASH_SANITIZE=ON -DFORMDASH_BENCH=OFF >/dev/null
	@cmake --build $(BUILD)/asan -j $(JOBS)
	@cd $(BUILD)/asan && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp \
		UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) --timeout 1200

# libFuzzer targets under clang with ASan and UBSan, FUZZ_SECONDS each (CI: 30).
FUZZ_SECONDS ?= 30
fuzz: setup
	@cmake -S . -B $(BUILD)/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
		-DCMAKE_CXX_COMPILER=clang++-14 -DFORMDASH_FUZZ=ON -DFORMDASH_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD)/fuzz -j $(JOBS) --target fuzz_targets
	@./fuzz/run.sh $(BUILD)/fuzz $(FUZZ_SECONDS)

# Headless sessions killed at random moments on one data folder (ctest runs 50).
TRIALS ?= 1000
killtest: release
	@$(BUILD)/release/tools/killtest/killtest --binary $(BUILD)/release/formdash --trials $(TRIALS)

bench: release
	@./bench/run.sh $(BUILD)/release

format:
	@clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	@rm -rf $(BUILD)
