#!/usr/bin/env python3
"""Copies a UTF-8 C++ source with the text of its plain string and character literals as CP932.

The game's sources are compiled with -fexec-charset=CP932, which clang does not take: for a clang
build (the fuzzing targets) each source is copied with every non-ASCII character of a plain
literal written as octal escapes of its CP932 bytes. u8 literals stay UTF-8, comments and code
are copied as they are, so the copy compiles to the same bytes as the original under GCC.

Usage: cp932-literals.py SOURCE OUTPUT
"""
import sys


def escape(text):
    out = []
    for ch in text:
        if ord(ch) < 0x80:
            out.append(ch)
        else:
            # Octal escapes take at most three digits, so a digit after one stays a digit.
            out.append("".join("\\%03o" % b for b in ch.encode("cp932")))
    return "".join(out)


def convert(src):
    out = []
    i, n = 0, len(src)
    while i < n:
        c = src[i]
        if src.startswith("//", i):
            j = src.find("\n", i)
            j = n if j < 0 else j
            out.append(src[i:j])
            i = j
        elif src.startswith("/*", i):
            j = src.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(src[i:j])
            i = j
        elif c == '"' or c == "'":
            # The literal's prefix is the identifier just before it (u8, L, u, U or none).
            k = i
            while k > 0 and (src[k - 1].isalnum() or src[k - 1] == "_"):
                k -= 1
            prefix = src[k:i]
            j = i + 1
            while j < n and src[j] != c:
                j += 2 if src[j] == "\\" else 1
            body = src[i + 1 : j]
            keep = prefix.startswith("u8") or prefix in ("L", "u", "U")
            out.append(c + (body if keep else escape(body)) + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        text = f.read()
    converted = convert(text)
    try:
        with open(sys.argv[2], encoding="utf-8") as f:
            if f.read() == converted:
                return  # unchanged: keep the copy's time, so nothing rebuilds
    except OSError:
        pass
    with open(sys.argv[2], "w", encoding="utf-8") as f:
        f.write(converted)


if __name__ == "__main__":
    main()
