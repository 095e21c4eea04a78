# The two everyday commands: `make run` and `make test`. Both install what is missing first.
BUILD ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
JOBS ?= $(shell nproc)
# Warnings stop the build only under `make test` (for it and every build it makes).
WERROR ?= OFF
test: WERROR = ON

.PHONY: all deps test-deps build sanitize-build release-build run test package bench fuzz valgrind clean

all: build

deps:
	scripts/install-deps build

# The real-window check drives the program under a virtual X server; the launcher, the
# software-centre entry, the file types and the package are checked by the desktop's and
# Debian's own tools.
test-deps:
	scripts/install-deps build gui-test launcher package

build: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) -DVELMORA_WERROR=$(WERROR)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/velmora

# A plain `ctest` is a developer's quick run (sweeps take a stride, the build, install, package and
# real-window checks say "skipped"); VELMORA_FULL_TESTS=1 makes each of the three runs the whole one.
TEST_ENV = VELMORA_FULL_TESTS=1 QT_QPA_PLATFORM=offscreen
test: test-deps build sanitize-build release-build
	cd $(BUILD) && $(TEST_ENV) ctest --output-on-failure -j $(JOBS)
	cd $(SAN_BUILD) && $(SAN_ENV) $(TEST_ENV) ctest --output-on-failure -j $(JOBS)
	cd $(RELEASE_BUILD) && $(TEST_ENV) ctest --output-on-failure -j $(JOBS)

# The build a distribution makes: gcc, Release, Debian's default flags (hardening, optimiser
# settings), installed under /usr. Warnings only the optimiser sees show here; its tests include
# the check of the package `make package` makes from it.
RELEASE_BUILD ?= build-release
release-build: deps
	scripts/install-deps package
	CC=gcc CXX=g++ cmake -S . -B $(RELEASE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  $(if $(DEB_MAINTAINER),-DVELMORA_DEB_MAINTAINER="$(DEB_MAINTAINER)") \
	  -DVELMORA_WERROR=$(WERROR) -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" -DCMAKE_MODULE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

# velmora_<version>-1_<arch>.deb in this folder: `apt install ./velmora_*.deb` installs it.
package: release-build
	cd $(RELEASE_BUILD) && cpack -G DEB -B package
	cp $(RELEASE_BUILD)/package/velmora_*.deb .

# The whole suite a second time, built by clang with AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer: the first finding ends the process with exit status 86, so no test that
# expects a plain failure (exit 1) can mistake it for one. Only leaks inside system libraries
# are suppressed, each for a stated reason.
SAN_BUILD ?= build-san
SAN_FLAGS = -O1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all
SAN_ENV = ASAN_OPTIONS=exitcode=86:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
  UBSAN_OPTIONS=exitcode=86:print_stacktrace=1 \
  LSAN_OPTIONS=exitcode=86:suppressions=$(CURDIR)/.ci/lsan-suppressions.txt:print_suppressions=0
sanitize-build: deps
	scripts/install-deps sanitize
	CC=clang CXX=clang++ cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELMORA_BENCH=OFF -DVELMORA_WERROR=$(WERROR) \
	  -DCMAKE_CXX_FLAGS="$(SAN_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
	cmake --build $(SAN_BUILD) -j $(JOBS)

# Google Benchmark comes with the build; bench/compare-gdal.sh installs what it uses itself.
bench: build
	$(BUILD)/bin/velmora-bench

# Every reader and the whole open command under libFuzzer with the address and undefined-behaviour
# sanitizers, FUZZ_SECONDS per target (not part of `make test`, which replays the stored corpus).
# `make fuzz FUZZ_STORE=--store` also minimises what was found into fuzz/corpus/.
FUZZ_SECONDS ?= 120
FUZZ_BUILD ?= build-fuzz
FUZZ_STORE ?=
FUZZ_TARGETS = terragen bitmap raw png raw16 hgt asc tiff r32 pgm open
fuzz: deps
	scripts/install-deps sanitize
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DVELMORA_FUZZ=ON -DBUILD_TESTING=OFF -DVELMORA_BENCH=OFF \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS="-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all" \
	  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target velmora-fuzz-seeds velmora-qtcodecs $(FUZZ_TARGETS:%=velmora-fuzz-%)
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) ../shared/fixtures $(FUZZ_STORE)

# velmora-render under valgrind's memcheck on every fixture and the stored fuzz corpus (not part
# of `make test`): what the sanitizers cannot see inside Qt's decoders, and uninitialised reads.
valgrind: build
	scripts/install-deps valgrind
	scripts/valgrind-render $(BUILD)/bin/velmora-render ../shared/fixtures fuzz/corpus $(JOBS)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(RELEASE_BUILD) $(FUZZ_BUILD)
