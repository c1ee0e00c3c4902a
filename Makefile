# The front door.
#   make test   installs what is missing, builds, runs every stage of
#               scripts/test.d/ (plain build, sanitizers, ...)
#   make demo   runs the main job
JOBS ?= $(shell nproc)
export JOBS

.PHONY: all test demo deps build clean

all: build

deps:
	@scripts/deps.sh

build: deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build build -j $(JOBS)

test: deps
	scripts/test.sh

demo: build
	build/cli/ecc200_codewords

clean:
	rm -rf build build-*
