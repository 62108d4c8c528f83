#!/usr/bin/env python3
"""Frames of the animation programs put together by hand, and proved by builds.

Pours shapes/frames_digit.txt, shapes/frames_map.txt and
shapes/frames_step.txt into n ragged rectangles of different widths (no
generator involved), writes every frame's source, then builds each with g++
and clang++ at the standards given, runs it, and checks what it prints: for
--by digit, the frame that each build digit chooses, by the built-in choice
and by a map of the digits (digit d showing frame d mod n), and the first
frame where the compiler does not know the time ("??:??:??"); for --by step,
the next frame, three times round the cycle, each built from what the last
one printed. See Note [frames].

  scripts/frames_by_hand.py OUT_DIR [--frames 3] [--std c++98,c++2b]
"""

import argparse
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FREE_TEXT = "Drawn-with-its-own-source."
PUNCTUATORS = sorted(
    "-> ++ -- -= += *= /= %= ^= &= |= || && == != <= >= << >> :: "
    "( ) [ ] { } ; : , . ? ! ~ * / % + - < > = & | ^ #".split(),
    key=len, reverse=True)


def lex(text):
    """Tokens of `text` (text, start) with blanks between them dropped."""
    tokens, i = [], 0
    while i < len(text):
        if text[i].isspace():
            i += 1
            continue
        m = (re.compile(r'"(\\.|[^"\\])*"').match(text, i)
             or re.compile(r"[A-Za-z_]\w*").match(text, i)
             or re.compile(r"\.?\d([\w.]|[eEpP][+-])*").match(text, i))
        if m:
            tokens.append(m.group(0))
            i = m.end()
            continue
        for p in PUNCTUATORS:
            if text.startswith(p, i):
                tokens.append(p)
                i += len(p)
                break
        else:
            raise ValueError("cannot lex at " + text[i:i + 20])
    return tokens


def can_touch(a, b):
    if a.startswith('"') and (b[0].isalnum() or b[0] == "_"):
        return False  # a user-defined literal
    return lex(a + b) == [a, b]


def parse_program(path):
    text = open(path).read()
    close = text.index("*/")
    comment = text[text.index("/*") + 2:close]
    define = text.index("#", close)
    line_end = text.index("\n", define)
    directive = "".join(text[define:line_end].split())
    invocation = text.index("C(", line_end)
    body = text[invocation + 2:text.rindex(")")]
    return comment, directive, body


class Stream:
    """The squeezed text and, at each character, what may come before it:
    'no' (nothing), 'gap' (spaces), 'break' (a line end or spaces),
    'separate' (a line end or at least one space), 'must' (a line end),
    'literal' (an in-string break)."""

    def __init__(self):
        self.text, self.before = "", []

    def add(self, token, before, breakable=False):
        self.before.append(before)
        self.text += token[0]
        for j in range(1, len(token)):
            inside = "no"
            x, y = token[j - 1], token[j]
            # Not after the opening quote, not before the closing one, and
            # not where the quote would follow a backslash.
            if breakable and 1 < j < len(token) - 1 and x != "\\":
                inside = "literal"
            self.before.append(inside)
            self.text += y


def build_stream(program, comment, values):
    _, directive, body = program
    for marker, value in values.items():
        body = body.replace(marker, value)
    prefix = "/*" + comment + "*/" + directive + "C("
    body = body.replace("@PREFIX@", prefix)
    s = Stream()
    s.add("/*" + comment + "*/", "no")
    for i, token in enumerate(lex(directive)):
        s.add(token, "must" if i == 0 else "no")
    s.add("C(", "must")
    previous = "("
    for token in lex(body):
        breakable = token.startswith('"') and token != '"C"'
        s.add(token, "break" if can_touch(previous, token) else "separate",
              breakable)
        previous = token
    s.add(")", "break")
    assert len(s.before) == len(s.text)
    return s


def layout(stream, width):
    """The picture of `stream` as a ragged rectangle `width` wide: a line
    ends where the next unbreakable piece would not fit."""
    text, before = stream.text, stream.before
    lines, line, i = [], "", 0
    while i < len(text):
        j = i + 1
        while j < len(text) and before[j] == "no":
            j += 1
        piece, kind = text[i:j], before[i]
        if kind == "literal":
            if len(line) + len(piece) + 1 > width:
                lines.append(line + '"')
                line = '"' + piece
            else:
                line += piece
        elif kind == "must" and line:
            lines.append(line)
            line = piece
        else:
            gap = " " if kind == "separate" and line else ""
            if line and len(line) + len(gap) + len(piece) > width:
                lines.append(line)
                line = piece
            else:
                line += gap + piece
        i = j
    lines.append(line)
    return lines


def copy_code(count):
    return chr(34 + count)


def codes_of(lines, length, after_zero):
    """The shape's codes for `lines`, split into `length` codes at least;
    none is "?" (two would start a trigraph), and a shape after a zero
    does not start with an octal digit."""
    runs = []
    for n, line in enumerate(lines):
        if n:
            runs.append(("!", 0))
        for m in re.finditer(r" +|[^ ]+", line):
            r = len(m.group(0))
            kind = "gap" if m.group(0)[0] == " " else "copy"
            while r:
                step = min(r, 57 if kind == "copy" else 34)
                if kind == "copy" and step == 29:
                    step = 28
                runs.append((kind, step))
                r -= step

    def bad(k, run):
        kind, c = run
        return kind == "copy" and (c == 29 or (k == 0 and after_zero and
                                               14 <= c <= 21))

    while True:
        k = next((k for k, run in enumerate(runs) if bad(k, run)), None)
        if k is None and len(runs) >= length:
            break
        if k is None:
            k = max(range(len(runs)),
                    key=lambda k: runs[k][1] if runs[k][0] == "copy" else 0)
        kind, c = runs[k]
        assert kind == "copy" and c > 1, "cannot split"
        a = c // 2 if not (k == 0 and after_zero) else 1
        if a == 29 or (c - a == 29 and a > 1):
            a -= 1
        runs[k:k + 1] = [(kind, a), (kind, c - a)]
    out = ""
    for kind, c in runs:
        out += "!" if kind == "!" else copy_code(c) if kind == "copy" \
            else chr(92 + c)
    return out


def digit_map(n):
    """The map of the digits that the map program is checked with: digit d
    shows frame d mod n, every frame at some digit."""
    return "".join(str(d % n) for d in range(10))


def frame_at(mode, n, digit):
    """The frame that a build at `digit` ('0' to '9', or '?' for the time
    unknown) prints, by digit or by the map: the first at '?'."""
    if not digit.isdigit():
        return 0
    if mode == "map":
        return int(digit_map(n)[int(digit)])
    return max(0, int(digit) - (10 - n))


def make_frames(mode, n, widths):
    """The n frames' sources (each without its final newline)."""
    program = parse_program(os.path.join(ROOT, "shapes",
                                         "frames_%s.txt" % mode))
    comment = "*" * 10 + "frames.cpp" + "*" * 10
    lengths = [0] * n
    values = {"@TEXT_SIZE@": "9999", "@PICTURE_SIZE@": "9999",
              "@DIGIT_BASE@": str(58 - n), "@FRAMES@": str(n),
              "@DIGIT_MAP@": digit_map(n),
              "@FRAME_AT@": "999", "@FRAME@": "0"}

    def stream_with(codes, frame="0"):
        v = dict(values, **{"@FRAME@": frame,
                            "@TEMPLATE@": "\\0".join(codes + [FREE_TEXT])})
        return build_stream(program, comment, v)

    if mode == "step":
        # The frame's digit stands right after "(d=(", and q points where
        # the closing parenthesis, the stream's last character, goes.
        s = stream_with(["#"] * n)
        at = s.text.index("=48+(d=(") + len("=48+(d=(")
        values["@FRAME_AT@"] = str(len(s.text) - 1 - at)
    for _ in range(100):
        s = stream_with(["#" * L for L in lengths])
        pictures = [layout(s, w) for w in widths]
        want = [len(codes_of(p, 0, k > 0)) for k, p in enumerate(pictures)]
        if all(w <= L for w, L in zip(want, lengths)):
            break
        lengths = [max(w, L) for w, L in zip(want, lengths)]
    codes = [codes_of(p, L, k > 0)
             for k, (p, L) in enumerate(zip(pictures, lengths))]
    assert [len(c) for c in codes] == lengths
    s = stream_with(codes)
    size = max(len("\n".join(layout(s, w))) for w in widths) + 1
    assert size < 10000, "the sizes were assumed to have four digits"
    values["@TEXT_SIZE@"] = values["@PICTURE_SIZE@"] = str(max(size, 1000))
    frames = []
    for k in range(n):
        s = stream_with(codes, str(k) if mode == "step" else "0")
        lines = layout(s, widths[k])
        assert codes_of(lines, lengths[k], k > 0) == codes[k]
        frames.append("\n".join(lines))
    return frames


def build_and_run(source, path, compiler, std, digit=None):
    """What `source` prints when built (at build digit `digit`, '?' for
    the time unknown) and run, and its exit status with standard output on
    /dev/full."""
    with open(path + ".cpp", "w") as f:
        f.write(source)
    command = [compiler, "-std=" + std, "-Wall", "-Wextra", "-Wpedantic",
               "-Werror", "-o", path, path + ".cpp"]
    if digit is not None:
        time = "??:??:??" if digit == "?" else "12:00:0" + digit
        command[1:1] = ["-Wno-builtin-macro-redefined",
                        '-D__TIME__="%s"' % time]
    subprocess.run(command, check=True)
    out = subprocess.run([path], capture_output=True, check=True).stdout
    with open("/dev/full", "w") as full:
        status = subprocess.run([path], stdout=full).returncode
    return out.decode(), status


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--frames", type=int, default=3)
    parser.add_argument("--std", default="c++98,c++2b")
    parser.add_argument("--compilers", default="g++,clang++")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    n = args.frames
    widths = [48 + 12 * k for k in range(n)]
    failures = 0

    def expect(what, got, want):
        nonlocal failures
        if got != want:
            failures += 1
            print("FAIL", what)

    for mode in ("digit", "map", "step"):
        frames = make_frames(mode, n, widths)
        for k, frame in enumerate(frames):
            with open(os.path.join(args.out, "%s%d.cpp" % (mode, k)), "w") as f:
                f.write(frame + "\n")
        print("%s: %d frames of %s characters" %
              (mode, n, ", ".join(str(len(f)) for f in frames)))
        for compiler in args.compilers.split(","):
            for std in args.std.split(","):
                base = os.path.join(args.out, "%s-%s-%s" % (mode, compiler, std))
                if mode != "step":
                    for k, frame in enumerate(frames):
                        for digit in "0123456789?":
                            want = frames[frame_at(mode, n, digit)] + "\n"
                            got, status = build_and_run(frame + "\n", base,
                                                        compiler, std, digit)
                            expect("%s %s frame %d digit %s" %
                                   (compiler, std, k, digit), got, want)
                            expect("exit status", status, 1)
                else:
                    source = frames[0] + "\n"
                    for run in range(3 * n):
                        got, status = build_and_run(source, base, compiler, std)
                        expect("%s %s run %d" % (compiler, std, run), got,
                               frames[(run + 1) % n] + "\n")
                        expect("exit status", status, 1)
                        source = got
                print("  %s -std=%s: checked" % (compiler, std))
    print("failures:", failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
