# Front door: `make` builds the optimised program in build/, `make check`
# builds a sanitized tree in build-check/ and runs every test, `make demo`
# generates, compiles and runs the example calculator, `make regen` remakes
# the committed grammar-file parser from src/parse-gram.y, `make golden`
# rewrites the golden generated parsers of tests/golden.
JOBS ?= $(shell nproc 2>/dev/null || echo 4)

.PHONY: all deps check demo bench clean regen fuzz golden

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

# Regenerate the grammar-file parser, committed as src/parse-gram.cc and
# src/parse-gram.hh, with the gorsk just built.  Names stay relative to the
# source root so the #line directives and the header guard do not depend on
# where the tree lives.  The second pass runs the gorsk that contains the new
# parser, so what is left is its own fixed point.
REGEN = build/gorsk -o src/parse-gram.cc --defines=src/parse-gram.hh src/parse-gram.y
regen: all
	$(REGEN)
	cmake --build build -j $(JOBS)
	$(REGEN)

# Rewrite the golden generated parsers of tests/golden after an intended
# change to the skeletons; review the diff before committing it.
golden: all
	python3 tests/golden.py --gorsk build/gorsk --update

clean:
	rm -rf build build-check

# Fuzz the grammar reader for FUZZ_TIME seconds (clang's libFuzzer);
# new inputs go to build-fuzz/corpus, crashes to build-fuzz/crash-*.
FUZZ_TIME ?= 300
fuzz:
	@test -f build-fuzz/build.ninja || cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DGORSK_FUZZ=ON
	cmake --build build-fuzz --target gorsk-reader-fuzz -j $(JOBS)
	mkdir -p build-fuzz/corpus
	cd build-fuzz && ./gorsk-reader-fuzz -max_total_time=$(FUZZ_TIME) -timeout=10 -max_len=65536 -dict=../tests/fuzz-reader.dict -artifact_prefix=./ corpus ../tests/fuzz-corpus
