# Two commands: `make play` builds and runs the game, `make test` builds and runs every test.
# Both install what is missing first (as root), or print the one apt-get line to run.

PACKAGES := build-essential cmake pkg-config clang libclang-rt-14-dev \
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev \
  libpugixml-dev nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libcpp-httplib-dev \
  libgtest-dev libgmock-dev libbenchmark-dev libpixman-1-dev fonts-dejavu-core fonts-droid-fallback \
  fonts-nanum
TEST_PACKAGES := xvfb xauth

JOBS ?= $(shell nproc 2>/dev/null || echo 4)
# clang: GCC 12 destroys temporaries inside a co_await expression twice, and the game is built on
# resumable sequences.
COMPILERS := -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
BUILD := build
TEST_BUILD := build/asan
PLAY_ARGS ?=

.PHONY: play test deps test-deps build build-tests bench fuzz format format-check clean

# The bot's run keeps its saves and log apart from a player's, unless PLAY_ARGS names a folder; it
# starts afresh each time, so that a run is the same as the last.
PLAY_DATA := $(BUILD)/play-data

play: deps build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  $(BUILD)/bin/hidden-route $(PLAY_ARGS); \
	else \
	  echo "No display found: the autoplay bot plays the road headless (add --screenshot FILE to see a frame)."; \
	  case " $(PLAY_ARGS) " in \
	    *" --data-dir "*) data="";; \
	    *) data="--data-dir $(PLAY_DATA)"; rm -rf "$(PLAY_DATA)"; \
	       echo "It starts afresh; its saves and its log (hidden-route.log) go to $(PLAY_DATA)/, not to your own game's.";; \
	  esac; \
	  $(BUILD)/bin/hidden-route --headless --autoplay --max-locations 8 --frames 54000 --stats $$data $(PLAY_ARGS); \
	fi

test: test-deps build-tests build
	cd $(TEST_BUILD) && ctest --output-on-failure -j $(JOBS)

build:
	cmake -S . -B $(BUILD) $(COMPILERS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHR_TESTS=OFF
	cmake --build $(BUILD) -j $(JOBS) --target hidden-route

build-tests:
	cmake -S . -B $(TEST_BUILD) $(COMPILERS) -DCMAKE_BUILD_TYPE=Debug -DHR_SANITIZE=ON -DHR_WERROR=ON -DHR_TESTS=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)

# Engine benchmarks, run by hand (never by CI); extra arguments go to the benchmark program.
BENCH_ARGS ?=
bench: deps
	cmake -S . -B $(BUILD) $(COMPILERS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHR_TESTS=OFF -DHR_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS) --target hr-bench hr-bench-rules hr-bench-play hr-bench-game
	$(BUILD)/bin/hr-bench $(BENCH_ARGS)
	$(BUILD)/bin/hr-bench-rules $(BENCH_ARGS)
	$(BUILD)/bin/hr-bench-play $(BENCH_ARGS)
	$(BUILD)/bin/hr-bench-game $(BENCH_ARGS)

# The readers' fuzz targets, each run for FUZZ_SECONDS from its corpus in fuzz/corpus (by hand,
# never by CI). New inputs go to build/fuzz/corpus; a failing input is written beside the log in
# build/fuzz/findings: add it to fuzz/regressions/<target>/ and `make test` replays it for good.
FUZZ_BUILD := build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := scene_json rule_xml story_xml level_xml catalogue_xml remote_config dev_config \
  picture cross_promo pex_config plist_config gallery_json
FUZZ_JOBS ?= 2
fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) $(COMPILERS) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHR_TESTS=OFF -DHR_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@mkdir -p $(FUZZ_BUILD)/findings
	@status=0; for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
	  echo "fuzz: $$t for $(FUZZ_SECONDS) s"; \
	  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy $(FUZZ_BUILD)/bin/fuzz_$$t \
	    -max_total_time=$(FUZZ_SECONDS) -fork=$(FUZZ_JOBS) -rss_limit_mb=4096 \
	    -artifact_prefix=$(FUZZ_BUILD)/findings/$$t- \
	    $(FUZZ_BUILD)/corpus/$$t fuzz/corpus/$$t > $(FUZZ_BUILD)/findings/$$t.log 2>&1 \
	    || { status=1; echo "fuzz: $$t found a fault, see $(FUZZ_BUILD)/findings/"; }; \
	done; exit $$status

deps:
	@PKGS="$(PACKAGES)" sh tools/ensure-packages.sh

test-deps:
	@PKGS="$(PACKAGES) $(TEST_PACKAGES)" sh tools/ensure-packages.sh

# The tree is kept in the style of .clang-format; `make format` rewrites, `make format-check` only reports.
FORMAT_FILES = $(shell git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
format:
	clang-format -i $(FORMAT_FILES)

format-check:
	clang-format --dry-run --Werror $(FORMAT_FILES)

clean:
	rm -rf $(BUILD)
