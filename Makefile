# Quarrow: `make play` to play, `make test` to run every test under the sanitizers.
JOBS ?= $(shell nproc)
RELEASE := build/release
ASAN := build/asan
RELEASE_TESTS := build/release-tests

.PHONY: play test test-release setup release asan bench fuzz clean play-report

setup: .setup-done
.setup-done: scripts/setup
	bash scripts/setup
	@touch $@

release: setup
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release -DQUARROW_TESTS=OFF -DQUARROW_BENCH=OFF >/dev/null
	cmake --build $(RELEASE) -j $(JOBS) --target quarrow

play: release
	bash scripts/play $(RELEASE)/app/quarrow

asan: setup
	cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DQUARROW_SANITIZE=ON -DQUARROW_BENCH=OFF >/dev/null
	cmake --build $(ASAN) -j $(JOBS)

test: asan
	cd $(ASAN) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS) --timeout 600

# The same tests built for Release: -O3 shows warnings and faults that -O0 hides. Benchmarks and tools
# are built too, so every program compiles with optimisation and warnings as errors.
test-release: setup
	cmake -S . -B $(RELEASE_TESTS) -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build $(RELEASE_TESTS) -j $(JOBS)
	cd $(RELEASE_TESTS) && ctest --output-on-failure -j $(JOBS) --timeout 600

# libFuzzer targets (clang, sanitizers, build/fuzz): each runs FUZZ_SECONDS (default 60) and prints
# "fuzz NAME: N execs, K crashes".
FUZZ_SECONDS ?= 60
fuzz: setup
	FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) bash scripts/fuzz

bench: setup
	cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DQUARROW_TESTS=OFF >/dev/null
	cmake --build build/bench -j $(JOBS)

# The play report from ten seeded autoplay installations, with a browser screenshot of the page (installs
# Debian's chromium on first use; nothing else needs it).
play-report: setup
	bash scripts/play-report

clean:
	rm -rf build .setup-done
