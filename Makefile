# The two commands of the README: `make demo` and `make check`. `make` alone builds.
BUILD  := build
ASAN   := $(BUILD)/asan
FUZZ   := $(BUILD)/fuzz
JOBS   ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: all deps configure check unit-asan fuzz demo bench install clean

all: configure
	ninja -C $(BUILD)

deps:
	scripts/install-deps

configure:
	@[ -f $(BUILD)/build.ninja ] || cmake -S . -B $(BUILD) -G Ninja

# Every test: first the layer check (no file includes a header of a layer above its own),
# then the unit tests under AddressSanitizer and UndefinedBehaviorSanitizer, short fuzz runs,
# then the whole suite (unit and end-to-end) of the normal build, ending with ctest's summary.
.PHONY: check-layers
check-layers:
	scripts/check-layers

check: check-layers deps all unit-asan fuzz
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

unit-asan: deps
	@[ -f $(ASAN)/build.ninja ] || cmake -S . -B $(ASAN) -G Ninja -DJUBILO_SANITIZE=ON -DJUBILO_BENCH=OFF
	ninja -C $(ASAN)
	ctest --test-dir $(ASAN) -L unit --output-on-failure -j $(JOBS)

fuzz: deps
	@[ -f $(FUZZ)/build.ninja ] || CC=clang CXX=clang++ cmake -S . -B $(FUZZ) -G Ninja -DJUBILO_FUZZ=ON
	ninja -C $(FUZZ)
	ctest --test-dir $(FUZZ) -L fuzz --output-on-failure -j $(JOBS)

# The build's lines go to build/demo-build.log and are shown only when it fails.
demo:
	@scripts/install-deps
	@mkdir -p $(BUILD)
	@echo "Building Jubilo (its lines go to $(BUILD)/demo-build.log)..."
	@$(MAKE) --no-print-directory all >$(BUILD)/demo-build.log 2>&1 || \
		{ cat $(BUILD)/demo-build.log; echo "make demo: the build failed (see $(BUILD)/demo-build.log)"; exit 1; }
	@scripts/demo

bench: all
	$(BUILD)/bench/jubilo_bench

# The programs into PREFIX/libexec/jubilo with their jubilo-* commands in PREFIX/bin, the man
# pages and the shipped data files; DESTDIR (for packaging) is put in front of every path.
install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

clean:
	rm -rf $(BUILD)
