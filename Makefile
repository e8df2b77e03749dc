# Hoopsweep — entry points. `make run` starts the program, `make test` runs everything CI runs.
SHELL := /bin/bash
BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?=
PREFIX ?= $(HOME)/.local

.PHONY: all bootstrap page native run test test-web test-native test-e2e bench demo windows test-windows install uninstall deb clean

all: native

bootstrap:
	@scripts/bootstrap

web/dist/index.html: $(shell find web/shell web/session web/court web/presentation web/theme web/pages web/public -type f 2>/dev/null) web/index.html web/package.json web/vite.config.ts | bootstrap
	cd web && npx vite build --logLevel warn

page: bootstrap web/dist/index.html

native: page
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

run: native
	@scripts/run-desktop $(BUILD)/hoopsweep $(ARGS)

demo: page
	@scripts/serve-demo

test: bootstrap
	@scripts/test-all

test-web: page
	cd web && npx tsc --noEmit && npx vitest run && npx vitest run -c vitest.e2e.config.ts

test-native: native
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

test-e2e: native
	@scripts/test-desktop $(BUILD)/hoopsweep

bench: native
	@scripts/bench $(BUILD)

windows: page
	@scripts/build-windows

test-windows: page
	@scripts/build-windows --test

install: native
	@PREFIX="$(PREFIX)" scripts/install-user $(BUILD) install

uninstall:
	@PREFIX="$(PREFIX)" scripts/install-user $(BUILD) uninstall

deb: native
	@scripts/build-deb $(BUILD)

clean:
	rm -rf $(BUILD) build-windows build-tsan build-asan web/dist
