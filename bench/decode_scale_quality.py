#!/usr/bin/env python3
"""Prints, for each large corpus JPEG and screen, the PSNR of each covering M/8 decode resized by
ImageMagick's Lanczos against the same resize of the full decode, at 16 bits (see
decode_scale_quality.sh)."""

import math
import os
import re
import subprocess
import sys
import tempfile

import numpy

from compose_report import fitted  # the box a picture is fitted into, as Vorkel fits it

SCREENS = [(3840, 2160), (2560, 1440), (1920, 1080), (1366, 768)]
CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"


def read_ppm16(path):
    with open(path, "rb") as f:
        data = f.read()
    m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    width, height = int(m.group(1)), int(m.group(2))
    return numpy.frombuffer(data[m.end():], ">u2").reshape(height, width, 3) / 257.0


def resized(source, w, h, out):
    subprocess.run([CONVERT, source, "-filter", "Lanczos", "-resize", f"{w}x{h}!", "-depth", "16",
                    out], check=True)
    return read_ppm16(out)


def main():
    testdata = sys.argv[1]
    rows = []
    with open(os.path.join(testdata, "MANIFEST.tsv")) as f:
        for line in f:
            cells = line.rstrip("\n").split("\t")
            if line.startswith("#") or cells[0] == "file" or cells[2] != "decode":
                continue
            w, h = int(cells[3] or 0), int(cells[4] or 0)
            if w >= 1200 and h >= 1000 and w * h < 60_000_000:
                rows.append((cells[0], w, h, int(cells[5]), cells[9]))
    work = tempfile.mkdtemp(prefix="vorkel-scale-quality-",
                            dir="/dev/shm" if os.path.isdir("/dev/shm") else None)
    full, part, ref, mine = (os.path.join(work, n) for n in ("full.ppm", "part.ppm", "ref.ppm",
                                                             "mine.ppm"))
    print("picture, size, chroma, bits per pixel (file) -> copy: M/8 (margin) PSNR dB, ...")
    for name, pw, ph, size, info in rows:
        picture = os.path.join(testdata, name)
        chroma = re.search(r"\dcomp (\S+?)(;|$)", info)
        subprocess.run(["djpeg", "-outfile", full, picture], check=True)
        for tw, th in SCREENS:
            fw, fh = fitted(pw, ph, tw, th)
            if fw > pw:
                continue
            reference = resized(full, fw, fh, ref)
            cells = []
            for m in range(1, 8):
                dw, dh = -(-pw * m // 8), -(-ph * m // 8)
                if dw < fw or dh < fh:
                    continue
                subprocess.run(["djpeg", "-scale", f"{m}/8", "-outfile", part, picture],
                               check=True)
                error = ((numpy.round(resized(part, fw, fh, mine)) - reference) ** 2).mean()
                cells.append(f"{m}/8 ({dw / fw:.2f}x) {10 * math.log10(255 * 255 / error):.1f}")
            print(f"{os.path.basename(name)} {pw}x{ph} {chroma.group(1) if chroma else '?'} "
                  f"{size * 8 / (pw * ph):.2f} -> {fw}x{fh}: {', '.join(cells) or 'only whole'}",
                  flush=True)
    subprocess.run(["rm", "-rf", work], check=True)


if __name__ == "__main__":
    main()
