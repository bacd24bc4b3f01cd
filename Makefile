# The two commands of the README: `make demo` and `make check`. `make` alone builds.
BUILD  := build
ASAN   := $(BUILD)/asan
FUZZ   := $(BUILD)/fuzz
JOBS   ?= $(shell nproc)

.PHONY: all deps configure check unit-asan fuzz demo bench clean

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

demo: deps all
	scripts/demo

bench: all
	$(BUILD)/bench/jubilo_bench

clean:
	rm -rf $(BUILD)
