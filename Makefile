# make run   installs what is missing, builds the three programs and what they need (not the
#            tests, benchmarks or corpus replays), and starts KOVIR_DIAGNOSTICS
# make test  installs what is missing, builds, runs every test, then builds the core a second
#            time under AddressSanitizer and UndefinedBehaviorSanitizer and runs its tests again
#            (the committed fuzz corpora are replayed by both, as ordinary tests); at its end it
#            prints how long each phase took, wall clock and CPU
# make fuzz  installs clang if missing, builds the libFuzzer targets with every library
#            instrumented and under both sanitizers, and runs each for FUZZ_SECONDS on all cores
.PHONY: run test deps configure build build-programs build-sanitized clean fuzz fuzz-deps

BUILD_DIR ?= build
SANITIZED_DIR ?= build-sanitized
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
# Jobs for the compilers and for ctest: on the 8-core machines we measured, 8 compilers share about
# 4 cores' worth of throughput, so three quarters of the cores build as fast as all of them for a
# fifth less CPU time (at least 2 jobs).
JOBS ?= $(shell n=$$(( $$(nproc) * 3 / 4 )); [ $$n -ge 2 ] && echo $$n || echo 2)

deps:
	./scripts/install-deps.sh

# Line tables (-g1) name the lines of a backtrace or a debugger's step; full debug information
# cost a quarter of the build's time.
BUILD_TYPE_FLAGS = -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"

# The programs a user starts; the build of each brings the libraries it links and the files it
# puts beside its executable. kovir_make_rec makes a user-defined ECU's parameter file.
PROGRAMS = KOVIR_DIAGNOSTICS Vorodev_PLNMiniRec Vorodev_KOVIRDiag kovir_make_rec

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja $(BUILD_TYPE_FLAGS)

# Every target: the programs, the tests, the benchmarks and the corpus replays.
build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

build-programs: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(PROGRAMS)

build-sanitized: deps
	cmake -S . -B $(SANITIZED_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOVIR_CORE_ONLY=ON -DKOVIR_SANITIZE=ON
	cmake --build $(SANITIZED_DIR) -j $(JOBS)

PHASE_LOG = $(BUILD_DIR)/phase-times.txt
PHASE = ./scripts/phase.sh $(PHASE_LOG)

run: build-programs
	./$(BUILD_DIR)/diagnostics/ui/KOVIR_DIAGNOSTICS

test:
	@mkdir -p $(BUILD_DIR) && rm -f $(PHASE_LOG)
	@$(PHASE) deps ./scripts/install-deps.sh
	@$(PHASE) build $(MAKE) --no-print-directory build
	@$(PHASE) build-sanitized $(MAKE) --no-print-directory build-sanitized
	@$(PHASE) ctest bash -c 'cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)'
	@$(PHASE) ctest-sanitized bash -c 'cd $(SANITIZED_DIR) && \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS)'
	@echo "Time taken by each phase of make test:" && cat $(PHASE_LOG)

fuzz-deps:
	./scripts/install-deps.sh fuzz

fuzz: fuzz-deps
	CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKOVIR_CORE_ONLY=ON \
	  -DKOVIR_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target kovir_fuzz_targets
	./scripts/run-fuzz.sh $(FUZZ_DIR) $(FUZZ_SECONDS) $$(nproc)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZED_DIR) $(FUZZ_DIR)

# make demo  installs what is missing, builds what the demo needs, and starts KOVIR_DIAGNOSTICS on
#            a demo program folder, talking to ecusim, which plays an engine warming up
.PHONY: demo

demo: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(PROGRAMS) ecusim kovir_demo_folder
	./demo/run-demo.sh $(BUILD_DIR)
