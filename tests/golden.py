#!/usr/bin/env python3
"""Compare or regenerate the golden generated parsers (tests/golden/NAME/).

Each directory holds the grammar, a file "cmd" with the command line that
generates the parser (run in a directory holding only the inputs, gorsk
first on PATH), and every file that command writes, byte for byte.  The
inputs are the files of the directory whose names are words of "cmd",
but for the arguments of output options such as -o.

  golden.py --gorsk GORSK NAME...          compare; exit 1 on a difference
  golden.py --gorsk GORSK --update [NAME]  rewrite the expected files
"""

import argparse
import difflib
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUTPUT_OPTIONS = ("-o", "-b", "--output", "--output-file", "--file-prefix",
                  "--report-file")
GOLDEN = os.path.join(HERE, "golden")


def run(gorsk, name):
    """Run NAME's command; return (inputs, outputs) as {file: bytes}."""
    src = os.path.join(GOLDEN, name)
    with open(os.path.join(src, "cmd")) as f:
        cmd = f.read().strip()
    words = shlex.split(cmd)
    # An option's argument names an output, even when a file of that name
    # is in the directory (it is an expected output then).
    named = [w for prev, w in zip([""] + words, words)
             if prev not in OUTPUT_OPTIONS]
    inputs = {w: open(os.path.join(src, w), "rb").read()
              for w in named if os.path.isfile(os.path.join(src, w))}
    work = tempfile.mkdtemp(prefix="gorsk-golden.")
    try:
        for w, data in inputs.items():
            with open(os.path.join(work, w), "wb") as f:
                f.write(data)
        bindir = os.path.join(work, ".bin")
        os.mkdir(bindir)
        os.symlink(os.path.abspath(gorsk), os.path.join(bindir, "gorsk"))
        env = dict(os.environ, LC_ALL="C",
                   PATH=bindir + os.pathsep + os.environ.get("PATH", ""))
        r = subprocess.run(cmd, shell=True, cwd=work, env=env,
                           capture_output=True)
        if r.returncode != 0 or r.stderr:
            sys.stdout.write("%s: '%s' exited with %d:\n%s" % (
                name, cmd, r.returncode, r.stderr.decode(errors="replace")))
            return inputs, None
        outputs = {}
        for f in sorted(os.listdir(work)):
            path = os.path.join(work, f)
            if f not in inputs and os.path.isfile(path):
                outputs[f] = open(path, "rb").read()
        return inputs, outputs
    finally:
        shutil.rmtree(work)


def expected(name, inputs):
    src = os.path.join(GOLDEN, name)
    return {f: open(os.path.join(src, f), "rb").read()
            for f in sorted(os.listdir(src))
            if f != "cmd" and f not in inputs}


def compare(gorsk, name):
    inputs, outputs = run(gorsk, name)
    if outputs is None:
        return False
    want = expected(name, inputs)
    ok = True
    for f in sorted(set(want) | set(outputs)):
        if f not in outputs:
            sys.stdout.write("%s: %s is no longer generated\n" % (name, f))
            ok = False
        elif f not in want:
            sys.stdout.write("%s: %s is generated but not expected\n" % (name, f))
            ok = False
        elif want[f] != outputs[f]:
            sys.stdout.write("%s: %s differs (expected vs generated):\n" % (name, f))
            sys.stdout.writelines(difflib.unified_diff(
                want[f].decode(errors="replace").splitlines(keepends=True),
                outputs[f].decode(errors="replace").splitlines(keepends=True),
                "expected/" + f, "generated/" + f))
            ok = False
    if not ok:
        sys.stdout.write("(run 'make golden' when the change is intended)\n")
    return ok


def update(gorsk, name):
    inputs, outputs = run(gorsk, name)
    if outputs is None:
        return False
    src = os.path.join(GOLDEN, name)
    for f in expected(name, inputs):
        if f not in outputs:
            os.remove(os.path.join(src, f))
    for f, data in outputs.items():
        with open(os.path.join(src, f), "wb") as out:
            out.write(data)
    return True


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--gorsk", required=True)
    ap.add_argument("--update", action="store_true")
    ap.add_argument("names", nargs="*")
    opts = ap.parse_args()
    names = opts.names or sorted(
        d for d in os.listdir(GOLDEN)
        if os.path.isfile(os.path.join(GOLDEN, d, "cmd")))
    act = update if opts.update else compare
    ok = all([act(opts.gorsk, n) for n in names])
    sys.exit(0 if ok else 1)


if __name__ == "__main__":
    main()
