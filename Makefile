# make run: install what is missing, build, start Vendaro on its default data folder
#   ($XDG_DATA_HOME/vendaro, that is ~/.local/share/vendaro; VENDARO_DATOS=DIR chooses another).
# make clean: removes the build folder only, never the data.
# make test: install what is missing, build, run every test.
# Release: no debug information, as CI builds. Keep a debug build apart:
#   make build BUILD_TYPE=Debug BUILD=build-debug
BUILD ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)

.PHONY: setup configure build run test clean

setup:
	@scripts/setup.sh

configure: setup
	@grep -qs '^CMAKE_BUILD_TYPE:STRING=$(BUILD_TYPE)$$' $(BUILD)/CMakeCache.txt && test -f $(BUILD)/build.ninja \
	  || cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	@# moc misses Q_OBJECT headers added to an existing build unless its stamp goes
	@scripts/moc-stamps.sh $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@scripts/install-desktop.sh $(BUILD)/bin/vendaro
	$(BUILD)/bin/vendaro

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
