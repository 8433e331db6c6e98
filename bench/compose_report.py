#!/usr/bin/env python3
"""Runs the composer benchmark of bench/compose.sh and prints its figures.

Every timing is from one hyperfine run per case, all commands of a case side by side: the
wall-clock median with its spread (fastest and slowest run) and the processor time (user +
system, all threads). The peer the goals are judged by is libvips in one process (`vips
thumbnail` to the same box); libvips in two steps (thumbnail, then embed to the target size
through a file) and ImageMagick (Lanczos only: it is never the fastest) are shown beside it, and
libjpeg's own decode of the same file at the scale Vorkel decodes it (djpeg -scale M/8), the
limit Vorkel's streamed path approaches."""

import argparse
import array
import json
import math
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

PICTURES = [
    ("photo 6000x4000", "jpeg/photos/lomiri_Painting-Colors_by__herobrine7gamer.jpg", 6000, 4000),
    ("large 6028x3391", "jpeg/large/lomiri_Kleiber_by_Lukas_Baubkus.jpg", 6028, 3391),
]
# Made by the benchmark from the 6000x4000 photo (libvips, quality 90), kept in /dev/shm.
HUGE = ("huge 12240x8160", 12240, 8160)
# Decoded rows the streamed path keeps (src/core/compose/streamed_resample.cpp).
RING_ROWS = 48
SIZES = [(3840, 2160), (1920, 1080)]
# Our filter name and ImageMagick's.
FILTERS = [("nearest", "Point"), ("linear", "Triangle"), ("spline", "Spline"),
           ("lanczos", "Lanczos"), ("mitchell", "Mitchell")]
CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"


def fitted(pw, ph, tw, th):
    """The composer's fitted size: double ratios, truncated product."""
    if ph / pw >= th / tw:
        return math.trunc(pw * (th / ph)), th
    return tw, math.trunc(ph * (tw / pw))


def reduced_chroma(path):
    """Whether a JPEG's components have different sampling factors (4:2:0, 4:2:2...), read from
    its frame header (SOF0-SOF15 but DHT, JPG and DAC)."""
    with open(path, "rb") as f:
        data = f.read(1 << 20)
    at = 2
    while at + 4 <= len(data) and data[at] == 0xFF:
        marker, length = data[at + 1], int.from_bytes(data[at + 2:at + 4], "big")
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            count = data[at + 9]
            factors = {data[at + 11 + 3 * i] for i in range(count)}
            return len(factors) > 1
        at += 2 + length
    return False


def decode_eighths(pw, ph, need_w, need_h, powers_of_two, file_bytes):
    """The JPEG scale the loader picks: the smallest M/8 whose output still covers the need; for
    reduced chroma only 1/8, 2/8, 4/8 or 8/8; for a file of 1 bit per pixel or more (the file's
    size stands for its scans' here), a need 1.5 times the copy (src/core/imaging/jpeg/
    jpeg_reader.cpp, DecodeFloor)."""
    if file_bytes * 8 >= pw * ph:
        need_w, need_h = int(need_w * 1.5), int(need_h * 1.5)
    for m in range(1, 9):
        if powers_of_two and m & (m - 1):
            continue
        if -(-pw * m // 8) >= need_w and -(-ph * m // 8) >= need_h:
            return m
    return 8


def hyperfine(commands, runs, workdir):
    out = os.path.join(workdir, "hyperfine.json")
    args = ["hyperfine", "--style", "basic", "--warmup", "1", "--runs", str(runs),
            "--export-json", out]
    for name, command in commands:
        args += ["--command-name", name, command]
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
    with open(out) as f:
        results = json.load(f)["results"]
    # Wall-clock median, fastest and slowest run, and the mean processor time (user + system)
    # of all threads.
    return {r["command"]: {"median": r["median"], "min": min(r["times"]), "max": max(r["times"]),
                           "cpu": r["user"] + r["system"], "user": r["user"],
                           "system": r["system"]} for r in results}


def fmt(t):
    return (f"{t['median']*1000:6.0f} ms ({t['min']*1000:.0f}-{t['max']*1000:.0f}), "
            f"cpu {t['cpu']*1000:4.0f} ms (user {t['user']*1000:.0f} + sys {t['system']*1000:.0f})")


def read_bmp32(path):
    with open(path, "rb") as f:
        data = f.read()
    offset, = struct_unpack("<I", data, 10)
    width, height = struct_unpack("<ii", data, 18)
    stride = width * 4
    rows = [data[offset + (height - 1 - y) * stride: offset + (height - y) * stride]
            for y in range(height)]
    return width, height, rows


def struct_unpack(fmt, data, at):
    import struct
    return struct.unpack_from(fmt, data, at)


def read_ppm(path):
    """Rows of a binary PPM; 16-bit samples (big-endian) are scaled to 0..255 as reals."""
    with open(path, "rb") as f:
        data = f.read()
    m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    width, height, maxval = int(m.group(1)), int(m.group(2)), int(m.group(3))
    body = data[m.end():]
    if maxval < 256:
        return width, height, [body[y * width * 3:(y + 1) * width * 3] for y in range(height)]
    samples = array.array("H", body[:width * height * 6])
    if sys.byteorder == "little":
        samples.byteswap()
    scale = 255 / maxval
    return width, height, [[v * scale for v in samples[y * width * 3:(y + 1) * width * 3]]
                           for y in range(height)]


def psnr(ours, ref, x0, y0, w, h):
    """PSNR over red, green and blue of our picture area against the reference."""
    _, _, rows = ours
    _, _, ref_rows = ref
    total = 0
    for y in range(h):
        row = rows[y0 + y][x0 * 4:(x0 + w) * 4]
        rgb = bytearray(w * 3)
        rgb[0::3] = row[2::4]
        rgb[1::3] = row[1::4]
        rgb[2::3] = row[0::4]
        r = ref_rows[y]
        total += sum((a - b) * (a - b) for a, b in zip(rgb, r))
    mse = total / (w * h * 3)
    return float("inf") if mse == 0 else 10 * math.log10(255 * 255 / mse)


def bands_exact(ours, x0, y0, w, h, fill_bgra):
    width, height, rows = ours
    for y in range(height):
        row = rows[y]
        if y < y0 or y >= y0 + h:
            if row != fill_bgra * width:
                return False
            continue
        if row[:x0 * 4] != fill_bgra * x0 or row[(x0 + w) * 4:] != fill_bgra * (width - x0 - w):
            return False
    return True


def peak_rss_kb(command):
    result = subprocess.run(["/usr/bin/time", "-v"] + command, check=False,
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    m = re.search(r"Maximum resident set size \(kbytes\): (\d+)", result.stderr)
    return int(m.group(1))


def make_huge(photo, path):
    """A 100-Mpixel JPEG made once from the photo."""
    if not os.path.exists(path):
        subprocess.run(["vips", "resize", photo, path + "[Q=90]", str(HUGE[1] / 6000)], check=True)


def case_list(testdata):
    cases = []
    for label, relative, pw, ph in PICTURES:
        picture = os.path.join(testdata, relative)
        if not os.path.exists(picture):
            sys.exit(f"missing picture {picture}: the shared corpus is needed")
        cases.append((label, picture, pw, ph, (3840, 2160), [f for f in FILTERS]))
        cases.append((label, picture, pw, ph, (1920, 1080), [FILTERS[3]]))
    huge = os.path.join("/dev/shm" if os.path.isdir("/dev/shm") else tempfile.gettempdir(),
                        "vorkel-bench-12240x8160.jpg")
    make_huge(cases[0][1], huge)
    cases.append((HUGE[0], huge, HUGE[1], HUGE[2], (3840, 2160), [FILTERS[3]]))
    return cases


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--testdata", required=True)
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--only", default="", help="run only the cases whose name contains this")
    args = parser.parse_args()
    tool = os.path.abspath(args.tool)
    scratch_root = "/dev/shm" if os.path.isdir("/dev/shm") else None
    workdir = tempfile.mkdtemp(prefix="vorkel-compose-bench-", dir=scratch_root)
    goals = []
    q = shlex.quote
    try:
        with open("/proc/loadavg") as f:
            print(f"load average at the start: {' '.join(f.read().split()[:3])}", flush=True)
        for label, picture, pw, ph, (tw, th), filters in case_list(args.testdata):
            size = f"{tw}x{th}"
            if args.only not in f"{label} -> {size}":
                continue
            fw, fh = fitted(pw, ph, tw, th)
            ox, oy = (tw - fw) // 2, (th - fh) // 2  # both non-negative here
            m = decode_eighths(pw, ph, fw, fh, reduced_chroma(picture), os.path.getsize(picture))
            dw, dh = -(-pw * m // 8), -(-ph * m // 8)
            out = os.path.join(workdir, "out.bmp")

            def ours(name, turn=0):
                return (f"{q(tool)} --size {size} --arrangement 1 --filter {name} --turn {turn} "
                        f"--fill '#000000' {q(picture)} {q(out)}")

            commands = [(f"vorkel {name}", ours(name)) for name, _ in filters]
            commands.append(("vorkel lanczos turn 90", ours("lanczos", 90)))
            thumb = os.path.join(workdir, "thumb.v")
            commands.append(("vips thumbnail", f"vips thumbnail {q(picture)} {q(thumb)} {tw} "
                                               f"--height {th}"))
            # The embedding offsets come from one thumbnail made before the timing.
            subprocess.run(["vips", "thumbnail", picture, thumb, str(tw), "--height", str(th)],
                           check=True)
            vw, vh = (int(subprocess.run(["vipsheader", "-f", field, thumb], check=True,
                                         capture_output=True, text=True).stdout)
                      for field in ("width", "height"))
            commands.append(("libvips two steps",
                             f"vips thumbnail {q(picture)} {q(thumb)} {tw} --height {th} && "
                             f"vips embed {q(thumb)} {q(os.path.join(workdir, 'vips.v'))} "
                             f"{(tw - vw) // 2} {(th - vh) // 2} {tw} {th} --extend black"))
            if pw * ph < 50_000_000:
                commands.append(("imagemagick Lanczos",
                                 f"{CONVERT} {q(picture)} -filter Lanczos -resize {size} "
                                 f"-background black -gravity center -extent {size} "
                                 f"{q(os.path.join(workdir, 'magick.bmp'))}"))
            commands.append((f"djpeg -scale {m}/8",
                             f"djpeg -scale {m}/8 -outfile /dev/null {q(picture)}"))
            print(f"\n== {label} -> {size} (fitted {fw}x{fh}, decoded at {m}/8 = {dw}x{dh}), "
                  f"{args.runs} runs each", flush=True)
            t = hyperfine(commands, args.runs, workdir)
            vips = t["vips thumbnail"]
            decode = t[f"djpeg -scale {m}/8"]
            for name, _ in list(filters) + [("lanczos turn 90", None)]:
                mine = t[f"vorkel {name}"]
                print(f"  vorkel {name:16s} {fmt(mine)}  ratio to vips thumbnail: wall "
                      f"{mine['median']/vips['median']:.2f}, cpu {mine['cpu']/vips['cpu']:.2f}; "
                      f"to libjpeg's decode alone: wall {mine['median']/decode['median']:.2f}, "
                      f"cpu {mine['cpu']/decode['cpu']:.2f}")
                if name.startswith("lanczos turn"):
                    continue
                limit = 0.5 if tw == 3840 else 0.4
                goals.append((f"{label} {size} {name} <= {limit}x vips thumbnail (wall)",
                              mine["median"] / vips["median"], limit))
                goals.append((f"{label} {size} {name} <= {limit}x vips thumbnail (processor)",
                              mine["cpu"] / vips["cpu"], limit))
            for peer in ["vips thumbnail", "libvips two steps", "imagemagick Lanczos",
                         f"djpeg -scale {m}/8"]:
                if peer in t:
                    print(f"  {peer:23s} {fmt(t[peer])}")
            turned = t["vorkel lanczos turn 90"]["median"] / t["vorkel lanczos"]["median"]
            print(f"  turned 90 / unturned (lanczos): {turned:.2f}")
            goals.append((f"{label} {size} turned <= 1.05x unturned", turned, 1.05))

            # Peak memory against the target plus one band of rows (the decoded ring and the
            # rows resampled across), best of three.
            out_lanczos = os.path.join(workdir, "lanczos.bmp")
            rss = min(peak_rss_kb([tool, "--size", size, "--arrangement", "1", "--filter",
                                   "lanczos", "--fill", "#000000", picture, out_lanczos])
                      for _ in range(3)) * 1024
            # The process itself (libraries, Qt) without a picture worth the name: an 8x8 output.
            base = min(peak_rss_kb([tool, "--size", "8x8", "--arrangement", "1", "--filter",
                                    "lanczos", picture, os.path.join(workdir, "small.bmp")])
                       for _ in range(3)) * 1024
            taps = math.ceil(2 * 3 * max(dh / fh, 1.0)) + 2
            band = RING_ROWS * dw * 4 + taps * fw * 16
            budget = tw * th * 4 + band
            print(f"  peak RSS {rss/2**20:.1f} MiB; target {tw*th*4/2**20:.1f} MiB + band "
                  f"{band/2**20:.1f} MiB; ratio {rss/budget:.2f}; the process alone (8x8 output) "
                  f"{base/2**20:.1f} MiB, ratio without it {(rss - base)/budget:.2f}")
            # Judged by what composing adds: the process alone is mostly shared library pages
            # (Qt, libc, the codecs; about 20 MiB, 2 MiB of it private), which a 1920x1080
            # target plus its band (9 MiB) could never cover.
            goals.append((f"{label} {size} peak RSS beyond the process alone <= 1.5x "
                          f"(target + band)", (rss - base) / budget, 1.5))
            if pw * ph >= 50_000_000:
                goals.append((f"{label} {size} peak RSS <= 300 MB", rss / 1e6, 300))

            # Quality within the picture area against ImageMagick's Lanczos of a full decode, at
            # ImageMagick's own 16-bit precision: its 8-bit output truncates (half a level darker
            # on average than its own result), which would count against a correctly rounded one.
            ref = os.path.join(workdir, "ref.ppm")
            mine_bmp = read_bmp32(out_lanczos)
            quality = {}
            for depth in (16, 8):
                subprocess.run([CONVERT, picture, "-filter", "Lanczos", "-resize", f"{fw}x{fh}!",
                                "-depth", str(depth), ref], check=True)
                quality[depth] = psnr(mine_bmp, read_ppm(ref), ox, oy, fw, fh)
            print(f"  Lanczos PSNR against ImageMagick: {quality[16]:.1f} dB "
                  f"(against its 8-bit file, which truncates: {quality[8]:.1f} dB)")
            goals.append((f"{label} {size} Lanczos PSNR >= 46 dB", quality[16], 46.0))
            exact = bands_exact(mine_bmp, ox, oy, fw, fh, bytes([0, 0, 0, 255]))
            filled = os.path.join(workdir, "filled.bmp")
            subprocess.run([tool, "--size", size, "--arrangement", "1", "--filter", "lanczos",
                            "--fill", "#123456", picture, filled], check=True)
            exact = exact and bands_exact(read_bmp32(filled), ox, oy, fw, fh,
                                          bytes([0x56, 0x34, 0x12, 255]))
            print(f"  fill bands exactly the fill colour: {'yes' if exact else 'NO'}", flush=True)
            goals.append((f"{label} {size} fill bands exact", 1.0 if exact else 0.0, 1.0))
        with open("/proc/loadavg") as f:
            print(f"\nload average at the end: {' '.join(f.read().split()[:3])}")
    finally:
        shutil.rmtree(workdir, ignore_errors=True)

    print("\n== goals")
    for name, value, limit in goals:
        higher_is_better = "PSNR" in name or "bands" in name
        met = value >= limit if higher_is_better else value <= limit
        print(f"  {'met ' if met else 'MISS'}  {name}: {value:.2f}")


if __name__ == "__main__":
    main()
