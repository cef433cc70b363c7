# Quick start: `make demo` converts the bundled example; `make test` runs every
# test, in a plain build and under AddressSanitizer + UndefinedBehaviorSanitizer,
# after running the fuzz target once over its seeds (a few seconds).  `make bench`
# times the conversion of large models; `make fuzz FUZZ_TIME=600` fuzzes for as
# long as you like.
JOBS ?= $(shell nproc)
BUILD ?= build
SAN ?= build-san
FUZZBUILD ?= build-fuzz
FUZZ_TIME ?= 300

.PHONY: all build profile san fuzz-build deps test demo bench fuzz fuzz-replay clean

all: build

# What scripts/deps.sh installs: the build's needs, more for fuzz and test
# (target-specific, so the builds that test and fuzz depend on see it too).
DEPS_FOR ?= build
fuzz fuzz-build fuzz-replay: DEPS_FOR = fuzz
test: DEPS_FOR = test

deps:
	@bash scripts/deps.sh $(DEPS_FOR)

# The plain build is compiled with the counts of training runs (profile-
# guided optimisation): a counting build of the converter in $(PROF) converts
# a few models first (scripts/train.sh), again only when it changed.
PROF ?= build-prof
PROFILE_DIR = $(abspath $(PROF))/profile
CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKELVORN_PROFILE=use -DKELVORN_PROFILE_DIR=$(PROFILE_DIR) >/dev/null

profile: deps
	@cmake -S . -B $(PROF) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
	  -DKELVORN_PROFILE=generate -DKELVORN_PROFILE_DIR=$(PROFILE_DIR) >/dev/null
	@cmake --build $(PROF) -j $(JOBS) --target kelvorn kelvorn_gen
	@bash scripts/train.sh $(PROF) $(PROFILE_DIR)

build: deps profile
	@$(CONFIGURE)
	@cmake --build $(BUILD) -j $(JOBS)

san: deps
	@cmake -S . -B $(SAN) -DCMAKE_BUILD_TYPE=Debug -DKELVORN_SANITIZE=ON >/dev/null
	@cmake --build $(SAN) -j $(JOBS)

# The fuzzing build uses clang (libFuzzer); asserts stay on.
fuzz-build: deps
	@cmake -S . -B $(FUZZBUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" -DKELVORN_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
	@cmake --build $(FUZZBUILD) -j $(JOBS) --target kelvorn_fuzz

fuzz: build fuzz-build
	@bash scripts/fuzz.sh $(FUZZBUILD)/kelvorn_fuzz $(BUILD)/kelvorn_gen $(FUZZ_TIME)

# Every seed of the campaign once, in one process; fails on any defect.
fuzz-replay: build fuzz-build
	@bash scripts/fuzz.sh $(FUZZBUILD)/kelvorn_fuzz $(BUILD)/kelvorn_gen replay

bench: build
	@$(BUILD)/kelvorn_bench $(BUILD)/kelvorn

test: build san
	@$(MAKE) --no-print-directory fuzz-replay
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(SAN) -j $(JOBS) --output-on-failure

# Only the program itself: the demo runs nothing else.
demo: deps profile
	@$(CONFIGURE)
	@cmake --build $(BUILD) -j $(JOBS) --target kelvorn
	@bash scripts/demo.sh $(BUILD)/kelvorn

clean:
	rm -rf $(BUILD) $(SAN) $(FUZZBUILD) $(PROF)
