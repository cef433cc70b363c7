# Quick start: `make demo` converts the bundled example; `make test` runs every
# test, in a plain build and under AddressSanitizer + UndefinedBehaviorSanitizer.
JOBS ?= $(shell nproc)
BUILD ?= build
SAN ?= build-san

.PHONY: all build san deps test demo clean

all: build

deps:
	@bash scripts/deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

san: deps
	@cmake -S . -B $(SAN) -DCMAKE_BUILD_TYPE=Debug -DKELVORN_SANITIZE=ON >/dev/null
	@cmake --build $(SAN) -j $(JOBS)

test: build san
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(SAN) -j $(JOBS) --output-on-failure

demo: build
	@bash scripts/demo.sh $(BUILD)/kelvorn

clean:
	rm -rf $(BUILD) $(SAN)
