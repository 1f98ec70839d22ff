# Kelvar's entry points. Every target first installs what is missing, then configures a
# CMake preset the first time (build/<preset>), builds with all cores (JOBS=N for fewer)
# and runs.
JOBS ?= $(shell nproc)
SOURCES = $(shell find engine game app tests bench -name '*.h' -o -name '*.cpp')

# Configures preset $(1) unless it already has a cache, then builds target $(2), or all
# of it when $(2) is empty.
define Build
	test -f build/$(1)/CMakeCache.txt || cmake --preset $(1)
	cmake --build build/$(1) -j$(JOBS) $(if $(2),--target $(2))
endef

# Runs every test of preset $(1), in parallel.
define Test
	ctest --test-dir build/$(1) --output-on-failure -j$(JOBS) --timeout 300
endef

.PHONY: deps play test bench asan headless format clean

# Installs the missing Debian packages (silent when nothing is missing).
deps:
	@scripts/install-deps

# Builds the optimised game alone (no tests, no benchmarks) and starts it in a window:
# make play ARGS="--data-dir /tmp/k".
play: deps
	$(call Build,release,kelvar)
	build/release/app/kelvar $(ARGS)

# Builds the debug tree (assertions on) once and runs every test.
test: deps
	$(call Build,dev)
	$(call Test,dev)

# Builds the optimised benchmarks and runs them: make bench ARGS=--benchmark_filter=Store;
# then the figures of whole headless runs (worst frame, peak memory: bench/play_figures.sh).
bench: deps
	$(call Build,release,kelvar_bench kelvar)
	build/release/bench/kelvar_bench $(ARGS)
	bench/play_figures.sh build/release/app/kelvar

# Builds with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
asan: deps
	$(call Build,asan)
	$(call Test,asan)

# Runs the game with no window: make headless ARGS="--seconds 25".
headless: deps
	$(call Build,release,kelvar)
	build/release/app/kelvar --headless $(ARGS)

# Formats our sources in place (clang-format 16 reads C++20 requires-clauses right).
format:
	@scripts/install-deps clang-format-16
	clang-format-16 -i $(SOURCES)

# Removes every build tree.
clean:
	rm -rf build
