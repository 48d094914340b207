#!/usr/bin/env python3
"""Writes a large PostScript job for the filter benchmark.

    bench/make_job.py text|image SIZE_MIB OUTPUT

text:  a page description of many pages, lines of 20-120 bytes; every 16th
       page ends its lines with CR LF and every 29th with CR alone.
image: pages of ASCII-hex image data in lines of up to 16 KiB, each followed
       by a raw binary section (random bytes, so NUL, CR and LF anywhere).

Every page carries the lines the filter's rewrites look for ("%RBINumCopies:",
a translate/scale line and an ESPrs rectangle), as pstops would write them.
The output is the same for the same arguments (fixed seed).
"""
import random
import sys

HEADER = (b"%!PS-Adobe-3.0\n%%Creator: qx210 bench\n%%Pages: (atend)\n%%EndComments\n"
          b"%%BeginProlog\n/ESPrs { newpath 4 2 roll moveto dup 0 rlineto exch 0 exch rlineto neg 0 rlineto"
          b" closepath stroke } bind def\n%%EndProlog\n%%BeginSetup\n%RBINumCopies: 2\n%%EndSetup\n")
WORDS = [b"printer", b"job", b"account", b"secure", b"page", b"border", b"copies", b"held",
         b"section", b"report", b"summary", b"quarterly", b"figure", b"table", b"(c)", b"QX210"]


def page_setup(number):
    return (b"%%%%Page: %d %d\n%%%%BeginPageSetup\n36 36 translate 0.5 0.5 scale\n%%%%EndPageSetup\n"
            b"10 20 575 822 ESPrs\n" % (number, number))


def text_line(rnd):
    kind = rnd.randrange(4)
    if kind == 0:
        words = b" ".join(rnd.choice(WORDS) for _ in range(rnd.randrange(2, 14)))
        return b"%d %d moveto (%s) show" % (rnd.randrange(36, 560), rnd.randrange(36, 800), words)
    if kind == 1:
        return b"%d %d lineto %d %d lineto stroke" % tuple(rnd.randrange(0, 842) for _ in range(4))
    if kind == 2:
        return b"/F%d %d selectfont 0 %d rmoveto" % (rnd.randrange(1, 9), rnd.randrange(6, 24), rnd.randrange(-20, 0))
    return b"%.3f %.3f %.3f setrgbcolor %d %d %d %d rectfill" % (
        rnd.random(), rnd.random(), rnd.random(), *(rnd.randrange(0, 600) for _ in range(4)))


def text_pages(rnd):
    pool = []
    for _ in range(512):
        lines = [text_line(rnd) for _ in range(rnd.randrange(30, 90))]
        pool.append(b"\n".join(lines) + b"\nshowpage\n")
    number = 0
    while True:
        number += 1
        page = page_setup(number) + pool[number % len(pool)]
        if number % 16 == 0:
            page = page.replace(b"\n", b"\r\n")
        elif number % 29 == 0:
            page = page.replace(b"\n", b"\r")
        yield page


def image_pages(rnd):
    hex_pool = rnd.randbytes(1 << 19).hex().upper().encode()
    binary_pool = rnd.randbytes(4 << 20)
    number = 0
    while True:
        number += 1
        parts = [page_setup(number),
                 b"gsave /DeviceRGB setcolorspace << /ImageType 1 /Width 512 /Height 512 /BitsPerComponent 8"
                 b" /Decode [0 1 0 1 0 1] /DataSource currentfile /ASCIIHexDecode filter >> image\n"]
        size = 0
        while size < 256 << 10:
            length = rnd.randrange(64, 16 << 10)
            start = rnd.randrange(0, len(hex_pool) - length)
            parts.append(hex_pool[start:start + length] + b"\n")
            size += length + 1
        parts.append(b">\n")
        length = rnd.randrange(16 << 10, 128 << 10)
        start = rnd.randrange(0, len(binary_pool) - length)
        parts.append(b"%%%%BeginData: %d Binary Bytes\n" % length)
        parts.append(binary_pool[start:start + length])
        parts.append(b"\n%%EndData\ngrestore showpage\n")
        yield b"".join(parts)


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("text", "image"):
        sys.exit(__doc__)
    kind, size, path = sys.argv[1], int(sys.argv[2]) << 20, sys.argv[3]
    rnd = random.Random(210)
    pages = text_pages(rnd) if kind == "text" else image_pages(rnd)
    written = 0
    count = 0
    with open(path, "wb") as out:
        out.write(HEADER)
        written += len(HEADER)
        while written < size:
            page = next(pages)
            out.write(page)
            written += len(page)
            count += 1
        out.write(b"%%%%Trailer\n%%%%Pages: %d\n%%%%EOF\n\x04" % count)


if __name__ == "__main__":
    main()
