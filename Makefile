# The two everyday commands: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: all deps test-deps build run test bench fuzz clean

all: build

deps:
	scripts/install-deps build

# The real-window check drives the program under a virtual X server; the launcher is validated.
test-deps:
	scripts/install-deps build gui-test launcher

build: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/velmora

test: test-deps build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Google Benchmark comes with the build; bench/compare-gdal.sh installs what it uses itself.
bench: build
	$(BUILD)/bin/velmora-bench

# The readers under AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer, seeded with the
# third-party fixtures. FUZZ_SECONDS bounds the run.
FUZZ_SECONDS ?= 120
FUZZ_BUILD ?= build-fuzz
fuzz:
	scripts/install-deps build sanitize
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DVELMORA_FUZZ=ON -DBUILD_TESTING=OFF -DVELMORA_BENCH=OFF \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined"
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target velmora-fuzz-readers
	mkdir -p $(FUZZ_BUILD)/corpus
	$(FUZZ_BUILD)/bin/velmora-fuzz-readers -max_total_time=$(FUZZ_SECONDS) -max_len=70000 \
	  $(FUZZ_BUILD)/corpus ../shared/fixtures/bmpsuite/g ../shared/fixtures/bmpsuite/b

clean:
	rm -rf $(BUILD)
