#!/usr/bin/env python3
"""Run one end-to-end case file (tests/cases/**/*.case).

A case file is a description followed by sections, each opened by a line
that starts with "=== ":

  === file NAME [noeol]   contents of an input file (noeol: no final newline)
  === run                 shell script run by sh in a fresh temporary
                          directory; gorsk is first on PATH
  === env                 lines NAME=VALUE added to the environment
  === stdin               standard input of the script
  === exit N              expected exit status (default 0)
  === stderr              exact standard error (default: empty, or not
                          checked when a stderr-contains is given)
  === stdout              exact standard output (default: not checked)
  === stderr-contains     a fragment that standard error must contain
  === stdout-contains     a fragment that standard output must contain
  === expect-file NAME    exact contents of a file left by the run
  === exists NAMES...     files that must exist afterwards
  === absent NAMES...     files that must not exist afterwards
  === requires TOOLS...   skip the case (status 77) when a tool is missing

A run script that exits with status 77 (when the case expects another)
skips the case too: it found that the system cannot set up what the case
needs; what it wrote to standard output says why.

Section bodies run to the next "=== " line; a body line that must itself
start with "=== " is written with a leading backslash.  In expectations,
@SRCDIR@, @BUILDDIR@ and @DATADIR@ stand for the source tree, the build
tree and the data directory of the source tree.
"""

import argparse
import difflib
import os
import shutil
import subprocess
import sys
import tempfile


def parse_case(path):
    with open(path, "rb") as f:
        data = f.read()
    sections = []
    current = None
    for line in data.splitlines(keepends=True):
        if line.startswith(b"=== "):
            words = line[4:].decode().split()
            current = [words[0], words[1:], []]
            sections.append(current)
        elif current is not None:
            if line.startswith(b"\\=== "):
                line = line[1:]
            current[2].append(line)
    result = []
    for kind, args, lines in sections:
        body = b"".join(lines)
        if "noeol" in args:
            args = [a for a in args if a != "noeol"]
            if body.endswith(b"\n"):
                body = body[:-1]
        result.append((kind, args, body))
    return result


def show_diff(what, expected, actual):
    exp = expected.decode(errors="replace").splitlines(keepends=True)
    act = actual.decode(errors="replace").splitlines(keepends=True)
    sys.stdout.write("--- %s differs (expected vs actual):\n" % what)
    sys.stdout.writelines(difflib.unified_diff(exp, act, "expected", "actual"))
    if not expected.endswith(b"\n") or not actual.endswith(b"\n"):
        sys.stdout.write("\n(expected %r)\n(actual   %r)\n" % (expected[-40:], actual[-40:]))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--gorsk", required=True)
    ap.add_argument("--srcdir", required=True)
    ap.add_argument("--builddir", required=True)
    ap.add_argument("--keep", action="store_true", help="keep the work directory")
    ap.add_argument("case")
    opts = ap.parse_args()

    subst = {
        b"@SRCDIR@": opts.srcdir.encode(),
        b"@BUILDDIR@": opts.builddir.encode(),
        b"@DATADIR@": os.path.join(opts.srcdir, "data").encode(),
    }

    def expand(text):
        for k, v in subst.items():
            text = text.replace(k, v)
        return text

    sections = parse_case(opts.case)
    script = None
    stdin = b""
    env = {}
    expect_exit = 0
    expect_stderr = None
    expect_stdout = None
    checks = []
    for kind, args, body in sections:
        if kind == "file":
            continue
        elif kind == "run":
            script = body
        elif kind == "env":
            for line in body.decode().splitlines():
                if line.strip():
                    k, _, v = line.partition("=")
                    env[k] = v
        elif kind == "stdin":
            stdin = body
        elif kind == "exit":
            expect_exit = int(args[0])
        elif kind == "stderr":
            expect_stderr = expand(body)
        elif kind == "stdout":
            expect_stdout = expand(body)
        elif kind == "requires":
            for tool in args + body.decode().split():
                if shutil.which(tool) is None:
                    print("skipped: %s not found" % tool)
                    return 77
        elif kind in ("stderr-contains", "stdout-contains", "expect-file", "exists", "absent"):
            checks.append((kind, args, body))
        else:
            print("%s: unknown section %r" % (opts.case, kind))
            return 2
    if script is None:
        print("%s: no run section" % opts.case)
        return 2

    work = tempfile.mkdtemp(prefix="gorsk-case-")
    try:
        for kind, args, body in sections:
            if kind == "file":
                path = os.path.join(work, args[0])
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "wb") as f:
                    f.write(body)
        full_env = dict(os.environ)
        for k in list(full_env):
            if k.startswith("LC_") or k == "LANG" or k.startswith("GORSK_") or k == "M4":
                del full_env[k]
        full_env["LC_ALL"] = "C"
        full_env["PATH"] = os.path.dirname(os.path.abspath(opts.gorsk)) + os.pathsep + full_env.get("PATH", "")
        full_env["SRCDIR"] = opts.srcdir
        full_env["BUILDDIR"] = opts.builddir
        full_env.update(env)
        proc = subprocess.run(["sh", "-c", script.decode()], cwd=work, env=full_env,
                              input=stdin, capture_output=True, timeout=600)
        if proc.returncode == 77 and expect_exit != 77:
            print("skipped: %s" % proc.stdout.decode(errors="replace").strip())
            return 77
        ok = True
        if proc.returncode != expect_exit:
            print("--- exit status %d, expected %d" % (proc.returncode, expect_exit))
            ok = False
        if expect_stderr is None and not any(k == "stderr-contains" for k, _, _ in checks):
            expect_stderr = b""
        if expect_stderr is not None and proc.stderr != expect_stderr:
            show_diff("stderr", expect_stderr, proc.stderr)
            ok = False
        if expect_stdout is not None and proc.stdout != expect_stdout:
            show_diff("stdout", expect_stdout, proc.stdout)
            ok = False
        for kind, args, body in checks:
            if kind == "stderr-contains" and expand(body) not in proc.stderr:
                print("--- stderr lacks:\n%s" % expand(body).decode(errors="replace"))
                ok = False
            elif kind == "stdout-contains" and expand(body) not in proc.stdout:
                print("--- stdout lacks:\n%s" % expand(body).decode(errors="replace"))
                ok = False
            elif kind == "expect-file":
                path = os.path.join(work, args[0])
                if not os.path.exists(path):
                    print("--- %s was not written" % args[0])
                    ok = False
                    continue
                with open(path, "rb") as f:
                    actual = f.read()
                if actual != expand(body):
                    show_diff(args[0], expand(body), actual)
                    ok = False
            elif kind in ("exists", "absent"):
                for name in args + body.decode().split():
                    there = os.path.lexists(os.path.join(work, name))
                    if there != (kind == "exists"):
                        print("--- %s %s" % (name, "is missing" if kind == "exists" else "should not exist"))
                        ok = False
        if not ok:
            sys.stdout.write("--- stdout was:\n%s\n--- stderr was:\n%s\n" % (
                proc.stdout.decode(errors="replace")[:4000], proc.stderr.decode(errors="replace")[:4000]))
            if opts.keep:
                print("work directory kept: %s" % work)
            return 1
        return 0
    finally:
        if not opts.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
