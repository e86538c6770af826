# Front door: `make` builds the optimised program in build/, `make check`
# builds a sanitized tree in build-check/ and runs every test, `make demo`
# generates, compiles and runs the example calculator.
JOBS ?= $(shell nproc 2>/dev/null || echo 4)

.PHONY: all deps check demo bench clean regen

all: deps
	@test -f build/build.ninja || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j $(JOBS)

deps:
	@sh build-aux/deps.sh

check: deps
	@test -f build-check/build.ninja || cmake -S . -B build-check -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGORSK_SANITIZE=ON
	cmake --build build-check -j $(JOBS)
	cd build-check && ctest --output-on-failure -j $(JOBS)

demo: all
	sh examples/demo.sh build/gorsk

clean:
	rm -rf build build-check
