# The README's commands. Everything goes through one build folder, build/, with Ninja.
BUILD ?= build
SANITIZE_BUILD ?= build-asan
# Seconds per fuzz target. `make fuzz SECONDS=N` still works, but SECONDS is bash's own clock,
# so it is never handed on to the scripts.
FUZZ_SECONDS ?= $(if $(filter command line,$(origin SECONDS)),$(SECONDS),60)
unexport SECONDS
export QT_QPA_PLATFORM ?= offscreen

.PHONY: deps configure build test test-sanitize test-thread-sanitize fuzz run bench package clean

deps:
	@bash scripts/install-deps

configure: deps
	@bash scripts/configure $(BUILD)

build: configure
	@bash scripts/build $(BUILD)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j2

# The whole suite again in a second tree built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	@bash scripts/test-sanitize $(SANITIZE_BUILD)

# The loading tests, whose workers decode on threads of their own, built with ThreadSanitizer.
test-thread-sanitize: deps
	@bash scripts/test-thread-sanitize build-tsan

# Every fuzz target for FUZZ_SECONDS seconds each, in the sanitizer tree.
fuzz: deps
	@bash scripts/fuzz $(SANITIZE_BUILD) $(FUZZ_SECONDS)

run: build
	@bash scripts/run $(BUILD)

bench: build
	@bash scripts/bench $(BUILD)

# The Debian package build/pictavo_<version>_<arch>.deb, checked by its validators and lintian.
package: build
	@bash scripts/package $(BUILD)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) build-tsan
