# Kelvar's entry points. Every target first installs what is missing, then configures a
# CMake preset the first time (build/<preset>), builds with all cores (JOBS=N for fewer)
# and runs.
JOBS ?= $(shell nproc)
SOURCES = $(shell find engine game app tests bench packaging -name '*.h' -o -name '*.cpp')

# Configures preset $(1) afresh unless it has a cache newer than the presets (a tree
# configured before a preset changed, its compiler say, is made again), then builds
# target $(2), or all of it when $(2) is empty.
define Build
	test build/$(1)/CMakeCache.txt -nt CMakePresets.json || cmake --preset $(1) --fresh
	cmake --build build/$(1) -j$(JOBS) $(if $(2),--target $(2))
endef

# Runs every test of preset $(1), in parallel.
define Test
	ctest --test-dir build/$(1) --output-on-failure -j$(JOBS) --timeout 300
endef

.PHONY: deps play test install package crash bench soak fuzz headless format hooks clean

# Installs the missing Debian packages (silent when nothing is missing).
deps:
	@scripts/install-deps

# Builds the optimised game alone (no tests, no benchmarks) and starts it in a window:
# make play ARGS="--data-dir /tmp/k".
play: deps
	$(call Build,release,kelvar)
	build/release/app/kelvar $(ARGS)

# Builds the debug tree once (clang, assertions, AddressSanitizer and
# UndefinedBehaviorSanitizer with leak checks: any report fails its test) and the
# optimised game beside it, which the crash test kills (a kill test of the store gains
# nothing from the sanitizers), and runs every test, each fuzz target for a bounded time
# among them.
test: deps
	$(call Build,dev)
	$(call Build,release,kelvar)
	$(call Test,dev)

# Builds the optimised game and its desktop icons and installs them below PREFIX, the FHS
# way (bin/kelvar, share/kelvar, the menu entry, the icons, the metainfo):
# make install PREFIX=~/.local.
PREFIX ?= /usr/local
install: deps
	$(call Build,release,kelvar kelvar_icons)
	cmake --install build/release --prefix $(PREFIX)

# Builds the optimised game and its Debian package, build/release/kelvar_<version>_<arch>.deb,
# which `apt install ./build/release/kelvar_*.deb` installs with what it needs.
package: deps
	$(call Build,release,kelvar kelvar_icons)
	cd build/release && cpack

# Kills the optimised headless game again and again, checking its store after every
# kill (tests/e2e/crash_check.py): make crash KILLS=2000.
KILLS ?= 200
crash: deps
	$(call Build,release,kelvar)
	CRASH_KILLS=$(KILLS) bash tests/e2e/crash_e2e.sh build/release/app/kelvar

# Builds the optimised benchmarks and runs them: make bench ARGS=--benchmark_filter=Store;
# then the figures of whole headless runs (worst frame, peak memory: bench/play_figures.sh).
bench: deps
	$(call Build,release,kelvar_bench kelvar)
	build/release/bench/kelvar_bench $(ARGS)
	bench/play_figures.sh build/release/app/kelvar

# Builds the optimised game and plays it headless for hours of game time at full speed,
# sampling its resident memory (bench/soak.py; fails when it grows): make soak ARGS="--hours 8".
soak: deps
	$(call Build,release,kelvar)
	python3 bench/soak.py build/release/app/kelvar $(ARGS)

# Runs each fuzz target longer than the tests do, one after the other, growing a corpus
# kept in build/dev/fuzz-corpus/: make fuzz FUZZ_SECONDS=3600.
FUZZ_SECONDS ?= 600
FUZZ_TARGETS = content_fuzz save_fuzz
fuzz: deps
	$(call Build,dev,$(FUZZ_TARGETS))
	for target in $(FUZZ_TARGETS); do \
	  KELVAR_FUZZ_CORPUS=build/dev/fuzz-corpus/$$target tests/fuzz/run_fuzz.sh build/dev/tests/fuzz/$$target \
	    $(FUZZ_SECONDS) tests/fuzz/corpus/$$target tests/fixtures/json || exit 1; \
	done

# Runs the game with no window: make headless ARGS="--seconds 25".
headless: deps
	$(call Build,release,kelvar)
	build/release/app/kelvar --headless $(ARGS)

# Formats our sources in place (clang-format 16 reads C++20 requires-clauses right).
format:
	@scripts/install-deps clang-format-16
	clang-format-16 -i $(SOURCES)

# Has git check each commit message of this clone (scripts/git-hooks/commit-msg).
hooks:
	git config core.hooksPath scripts/git-hooks

# Removes every build tree.
clean:
	rm -rf build
