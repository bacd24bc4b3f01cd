# The two commands of the README: `make demo` and `make check`. `make` alone builds.
BUILD  := build
ASAN   := $(BUILD)/asan
FUZZ   := $(BUILD)/fuzz
JOBS   ?= $(shell nproc)
PREFIX ?= /usr/local

.PHONY: all deps configure check unit-asan fuzz demo bench install uninstall deb check-deb clean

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
# pages and the shipped data files, the programs stripped (the build keeps their symbols);
# DESTDIR (for packaging) is put in front of every path.
install: all
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

# Every file the last install put in place (build/install_manifest.txt, under the same
# DESTDIR), then the program and data folders (and the holiday sets') when nothing else is
# left in them.
uninstall:
	@[ -f $(BUILD)/install_manifest.txt ] || \
		{ echo "make uninstall: no $(BUILD)/install_manifest.txt: nothing installed from this build"; exit 1; }
	@while IFS= read -r f || [ -n "$$f" ]; do \
		if [ -e "$(DESTDIR)$$f" ] || [ -L "$(DESTDIR)$$f" ]; then echo "Removing: $(DESTDIR)$$f"; rm -f -- "$(DESTDIR)$$f"; fi; \
		d=$${f%/*}; case $$d in \
			*/jubilo) rmdir -- "$(DESTDIR)$$d" 2>/dev/null || true ;; \
			*/jubilo/holidays) rmdir -- "$(DESTDIR)$$d" "$(DESTDIR)$${d%/*}" 2>/dev/null || true ;; \
		esac; \
	done <$(BUILD)/install_manifest.txt

# The Debian package, built the Debian way (debhelper over the CMake build) from a copy of
# the tree in build/deb, where the .deb, its -dbgsym and the .changes land; then lintian.
DEB := $(BUILD)/deb
deb:
	scripts/install-deps
	scripts/debian-changelog
	rm -rf $(DEB) && mkdir -p $(DEB)/jubilo
	tar -c --exclude=./build --exclude=./.git --exclude='./obj-*' . | tar -x -C $(DEB)/jubilo
	cd $(DEB)/jubilo && DEB_BUILD_OPTIONS="parallel=$(JOBS)" dpkg-buildpackage -b -us -uc
	lintian --info $(DEB)/jubilo_*.changes

# The package's test: build it twice, lintian, its contents, the commands run from it.
check-deb: deps
	tests/deb/deb_test.sh

clean:
	rm -rf $(BUILD)
