# make run   installs what is missing, builds, and starts KOVIR_DIAGNOSTICS
# make test  installs what is missing, builds, runs every test, then builds the core a second
#            time under AddressSanitizer and UndefinedBehaviorSanitizer and runs its tests again
.PHONY: run test deps build build-sanitized clean

BUILD_DIR ?= build
SANITIZED_DIR ?= build-sanitized
JOBS ?= $(shell nproc)

deps:
	./scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j $(JOBS)

build-sanitized: deps
	cmake -S . -B $(SANITIZED_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKOVIR_CORE_ONLY=ON -DKOVIR_SANITIZE=ON
	cmake --build $(SANITIZED_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/diagnostics/window/ui/KOVIR_DIAGNOSTICS

test: build build-sanitized
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)
	cd $(SANITIZED_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZED_DIR)
