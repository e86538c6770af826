#!/usr/bin/env python3
"""Make seed corpora for the fuzz targets from the end-to-end cases.

  seeds.py CASES OUT [GORSK]

CASES is tests/cases, OUT the directory that receives one subdirectory
per target:
  reader, pipeline  every grammar file of the cases;
  scan-code         the braced code of those grammars, each behind the
                    byte that chooses how the target translates it;
  scan-skel         the skeletons of the cases and, when GORSK is given,
                    pieces of m4's expansion of the C skeleton for each
                    grammar that gorsk reads without error, each piece
                    starting at a directive.
Files are named by a hash of their contents, so running it again adds
nothing twice.
"""

import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

SKEL_PIECE = 8192
DIRECTIVES = (b"@output(", b"@basename(", b"@complain(")


def case_files(cases):
    for root, _, names in os.walk(cases):
        for name in sorted(names):
            if not name.endswith(".case"):
                continue
            with open(os.path.join(root, name), "rb") as f:
                current = None
                for line in f.read().splitlines(keepends=True):
                    if line.startswith(b"=== "):
                        if current:
                            yield current
                        words = line[4:].decode().split()
                        current = (words[1], []) if words[0] == "file" else None
                    elif current:
                        current[1].append(line[1:] if line.startswith(b"\\=== ") else line)
                if current:
                    yield current


def save(out, target, data):
    d = os.path.join(out, target)
    os.makedirs(d, exist_ok=True)
    name = hashlib.sha1(data).hexdigest()[:16]
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def braced_code(text):
    """The outermost {...} blocks of TEXT, with the offset of each."""
    i, n = 0, len(text)
    while i < n:
        c = text[i:i + 1]
        if c in (b'"', b"'"):
            j = i + 1
            while j < n and text[j:j + 1] not in (c, b"\n"):
                j += 2 if text[j:j + 1] == b"\\" else 1
            i = j + 1
        elif text.startswith(b"/*", i):
            j = text.find(b"*/", i + 2)
            i = n if j < 0 else j + 2
        elif c == b"{":
            depth, j = 0, i
            while j < n:
                if text[j:j + 1] == b"{":
                    depth += 1
                elif text[j:j + 1] == b"}":
                    depth -= 1
                    if depth == 0:
                        break
                j += 1
            yield i, text[i:j + 1]
            i = j + 1
        else:
            i += 1


def code_seeds(out, grammar):
    # Kinds of the target's first byte; 4 and 8 mark a %union and a tag.
    typed = 12 if b"%union" in grammar or b"<" in grammar else 0
    rules = grammar.find(b"%%")
    for at, code in braced_code(grammar):
        before = grammar[max(0, at - 40):at]
        if b"%printer" in before or b"%destructor" in before or b"%initial-action" in before:
            kind = 1
        elif 0 <= rules < at:
            kind = 2
        else:
            kind = 0
        save(out, "scan-code", bytes([kind | typed]) + code)
        if kind == 2:
            save(out, "scan-code", bytes([3 | typed]) + code)


def skel_seeds(out, gorsk, grammars):
    m4 = shutil.which("m4")
    if not m4:
        return
    with tempfile.TemporaryDirectory(prefix="gorsk-seeds-") as work:
        tee = os.path.join(work, "tee-m4")
        with open(tee, "w") as f:
            f.write('#!/bin/sh\n"%s" "$@" | tee "$SEED_EXPANSION"\n' % m4)
        os.chmod(tee, 0o755)
        expansion = os.path.join(work, "expansion")
        env = dict(os.environ, M4=tee, SEED_EXPANSION=expansion)
        for name, grammar in grammars:
            # Relative names keep the expansions the same from run to run.
            with open(os.path.join(work, "g.y"), "wb") as f:
                f.write(grammar)
            try:
                r = subprocess.run([os.path.abspath(gorsk), "-d", "g.y"], cwd=work,
                                   env=env, capture_output=True, timeout=60)
            except subprocess.TimeoutExpired:
                continue
            if r.returncode != 0 or not os.path.exists(expansion):
                continue
            with open(expansion, "rb") as f:
                text = f.read()
            os.unlink(expansion)
            starts = {0}
            for d in DIRECTIVES:
                at = text.find(d)
                while at >= 0:
                    starts.add(at)
                    at = text.find(d, at + 1)
            for at in sorted(starts):
                save(out, "scan-skel", text[at:at + SKEL_PIECE])


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    cases, out = sys.argv[1], sys.argv[2]
    gorsk = sys.argv[3] if len(sys.argv) == 4 else None
    grammars = []
    for name, lines in case_files(cases):
        data = b"".join(lines)
        if os.path.splitext(name)[1].lower() in (".y", ".yy", ".ypp", ".y++"):
            grammars.append((name, data))
            save(out, "reader", data)
            save(out, "pipeline", data)
            code_seeds(out, data)
        elif name.endswith(".m4"):
            save(out, "scan-skel", data)
    if gorsk:
        skel_seeds(out, gorsk, grammars)


if __name__ == "__main__":
    main()
