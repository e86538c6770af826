# Front door: `make` builds the optimised program in build/, `make check`
# builds a sanitized tree in build-check/ and runs every test, `make demo`
# generates, compiles and runs the example calculator.
JOBS ?= $(shell nproc 2>/dev/null || echo 4)

.PHONY: all deps check demo bench clean regen fuzz

all: deps
	@test -f build/build.ninja || cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j $(JOBS)

deps:
	@sh build-aux/deps.sh

check:
	@sh build-aux/deps.sh check
	@test -f build-check/build.ninja || cmake -S . -B build-check -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGORSK_SANITIZE=ON
	cmake --build build-check -j $(JOBS)
	cd build-check && ctest --output-on-failure -j $(JOBS)

demo: all
	sh examples/demo.sh build/gorsk

clean:
	rm -rf build build-check

# Fuzz the grammar reader for FUZZ_TIME seconds (clang's libFuzzer);
# new inputs go to build-fuzz/corpus, crashes to build-fuzz/crash-*.
FUZZ_TIME ?= 300
fuzz:
	@test -f build-fuzz/build.ninja || cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DGORSK_FUZZ=ON
	cmake --build build-fuzz --target gorsk-reader-fuzz -j $(JOBS)
	mkdir -p build-fuzz/corpus
	cd build-fuzz && ./gorsk-reader-fuzz -max_total_time=$(FUZZ_TIME) -max_len=65536 -artifact_prefix=./ corpus ../tests/fuzz-corpus
