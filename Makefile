# The two everyday commands: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: all deps test-deps build run test bench clean

all: build

deps:
	scripts/install-deps build

# The real-window check drives the program under a virtual X server.
test-deps:
	scripts/install-deps build gui-test

build: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/velmora

test: test-deps build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	scripts/install-deps bench
	$(BUILD)/bin/velmora-bench

clean:
	rm -rf $(BUILD)
