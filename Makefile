# The README's commands. Everything goes through one build folder, build/, with Ninja.
BUILD ?= build
export QT_QPA_PLATFORM ?= offscreen

.PHONY: deps configure build test run bench clean

deps:
	@bash scripts/install-deps

configure: deps
	@bash scripts/configure $(BUILD)

build: configure
	@bash scripts/build $(BUILD)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j2

run: build
	@bash scripts/run $(BUILD)

bench: build
	@bash scripts/bench $(BUILD)

clean:
	rm -rf $(BUILD)
