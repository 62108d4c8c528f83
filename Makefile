# Thin front end over CMake. Quick start: `make run`, `make test`.
BUILD ?= build
WERROR ?= OFF
CXX ?= g++
# `make run` builds SRC (portrait.cpp by default) with CXX and runs it.
# SHAPE=first (the default) builds it as if at a time whose seconds end in
# 0, so that it prints its first picture; SHAPE=second as if at one ending
# in 9, which selects the second picture; SHAPE=now at the real time. The
# time is set with -D__TIME__, which g++ and clang++ both take.
SRC ?= portrait.cpp
SHAPE ?= first
TIME_first := 12:00:00
TIME_second := 12:00:09
TIME_now :=
PREFIX ?= /usr/local
# The browser build (web/): em++ through emcmake into WEB_BUILD; `make serve`
# serves it on 127.0.0.1:PORT. em++ needs node to find Debian's acorn.
WEB_BUILD ?= build-web
PORT ?= 8080
export NODE_PATH ?= /usr/share/nodejs
# Fuzz targets: a clang++ build of their own. `make fuzz` runs each for
# FUZZ_SECONDS; `make test` for FUZZ_TEST_SECONDS after the unit tests,
# whose ctest run already replays every input in tests/data/fuzz/.
FUZZ_BUILD ?= build-fuzz
FUZZ_TARGETS := check_fuzzer mask_fuzzer image_fuzzer
FUZZ_SECONDS ?= 60
FUZZ_TEST_SECONDS ?= 20
CLANGXX ?= $(shell command -v clang++ || command -v clang++-14)

# `make soundness N=5000`: the soundness test with N mutants, every
# standard's syntax checked, and REFUSED=R refused mutants built in search of
# false refusals.
N ?= 3000
REFUSED ?= 200

.PHONY: all deps configure pictor run install package test bench campaign \
  format fuzz fuzz-build clean soundness \
  web serve web-test bench-web

all: configure
	cmake --build $(BUILD) -j$$(nproc)

deps:
	@bash scripts/deps.sh test

configure: deps
	@cmake -S . -B $(BUILD) -DPICTOR_WERROR=$(WERROR) -DBUILD_TESTING=ON >/dev/null

# The tool and what is installed with it (its man page, completion and
# changelog): only the build's packages, no test framework.
pictor:
	@bash scripts/deps.sh build
	@cmake -S . -B $(BUILD) -DPICTOR_WERROR=$(WERROR) -DBUILD_TESTING=OFF >/dev/null
	cmake --build $(BUILD) -j$$(nproc) --target pictor_installed

# Needs only a C++ compiler.
run:
	@case "$(SHAPE)" in first|second|now) ;; \
	  *) echo "make run: SHAPE must be first, second or now, not '$(SHAPE)'" >&2; exit 2;; esac
	@mkdir -p $(BUILD)
	@$(CXX) -std=c++17 -O2 $(if $(TIME_$(SHAPE)),-Wno-builtin-macro-redefined '-D__TIME__="$(TIME_$(SHAPE))"') \
	  -o $(BUILD)/program $(SRC)
	@$(abspath $(BUILD))/program

install: pictor
	cmake --install $(BUILD) --prefix $(PREFIX)

package: pictor
	cd $(BUILD) && cpack -G DEB

# After the suite, the README's install on a build folder of its own
# (tests/CMakeLists.txt), which plain ctest leaves out.
test: all
	cd $(BUILD) && ctest --output-on-failure -j$$(nproc)
	cd $(BUILD) && ctest --output-on-failure -C fresh -L fresh
	@$(MAKE) --no-print-directory fuzz-build
	@bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_TEST_SECONDS)
	@$(MAKE) --no-print-directory web-test

# The core, its JavaScript API and the page: a static folder in WEB_BUILD.
web:
	@bash scripts/deps.sh web
	@emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DPICTOR_WERROR=$(WERROR) >/dev/null
	cmake --build $(WEB_BUILD) -j$$(nproc)

serve: web
	node web/serve.mjs $(WEB_BUILD)/dist $(PORT)

# The API in node against the native pictor, then the page in headless
# Chromium; puppeteer-core and axe-core come from web/package-lock.json.
web-test: all web
	cd web && npm ci --no-audit --no-fund --loglevel=error
	PICTOR_BUILD=$(BUILD) PICTOR_WEB_BUILD=$(WEB_BUILD) \
	  node --test web/test/api.test.mjs web/test/png.test.mjs web/test/gif.test.mjs web/test/page.test.mjs

fuzz-build: deps
	@cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=$(CLANGXX) \
	  -DPICTOR_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
	cmake --build $(FUZZ_BUILD) -j$$(nproc) --target $(FUZZ_TARGETS)

fuzz: fuzz-build
	@bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

soundness: configure
	cmake --build $(BUILD) -j$$(nproc) --target soundness_test
	PICTOR_SOUNDNESS_MUTANTS=$(N) PICTOR_SOUNDNESS_REFUSED=$(REFUSED) \
	  ./$(BUILD)/tests/soundness_test

bench: all
	@bash bench/run.sh $(BUILD)

# The browser build against the native command (bench/README.md).
bench-web: all web
	cd web && npm ci --no-audit --no-fund --loglevel=error
	PICTOR_BUILD=$(BUILD) PICTOR_WEB_BUILD=$(WEB_BUILD) node bench/web.mjs

# `make campaign`: pictor on the image pairs of $(PAIRS) (default
# bench/campaign_pairs.txt; the packages it names must be installed, and
# `bash scripts/deps.sh campaign` brings ImageMagick and rsvg-convert); the
# table, the log and the contact sheets go to $(BUILD)/campaign/. For the
# pairs judged by eye: make campaign PAIRS=bench/campaign_read_pairs.txt
PAIRS ?= bench/campaign_pairs.txt
campaign: all
	@bash scripts/deps.sh campaign
	bash bench/campaign.sh $(BUILD) $(PAIRS)

format:
	clang-format -i $$(git ls-files 'src/*.cc' 'src/*.h' 'tests/*.cc' 'tests/*.h' 'bench/*.cc' 'fuzz/*.cc' 'web/*.cc')

clean:
	rm -rf $(BUILD) $(WEB_BUILD)
