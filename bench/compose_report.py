#!/usr/bin/env python3
"""Runs the composer benchmark of bench/compose.sh and prints its ratios.

Every timing is a hyperfine median over the same run; the peers are libvips (thumbnail, then
embed to the target size) and ImageMagick (convert -filter -resize -extent)."""

import argparse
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


def decoded_size(pw, ph, need_w, need_h):
    """The JPEG scale the loader picks: the smallest 1/2, 1/4, 1/8 still at least the need."""
    chosen = 1
    for d in (2, 4, 8):
        if -(-pw // d) < need_w or -(-ph // d) < need_h:
            break
        chosen = d
    return -(-pw // chosen), -(-ph // chosen)


def hyperfine(commands, runs, workdir):
    out = os.path.join(workdir, "hyperfine.json")
    args = ["hyperfine", "--style", "basic", "--warmup", "1", "--runs", str(runs),
            "--export-json", out]
    for name, command in commands:
        args += ["--command-name", name, command]
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
    with open(out) as f:
        results = json.load(f)["results"]
    # Wall-clock median, and the mean processor time (user + system) of all threads.
    return ({r["command"]: r["median"] for r in results},
            {r["command"]: r["user"] + r["system"] for r in results})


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
    with open(path, "rb") as f:
        data = f.read()
    m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    width, height = int(m.group(1)), int(m.group(2))
    body = data[m.end():]
    return width, height, [body[y * width * 3:(y + 1) * width * 3] for y in range(height)]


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
    try:
        for label, relative, pw, ph in PICTURES:
            picture = os.path.join(args.testdata, relative)
            if not os.path.exists(picture):
                sys.exit(f"missing picture {picture}: the shared corpus is needed")
            for tw, th in SIZES:
                size = f"{tw}x{th}"
                if args.only not in f"{label} -> {size}":
                    continue
                fw, fh = fitted(pw, ph, tw, th)
                ox, oy = (tw - fw) // 2, (th - fh) // 2  # both non-negative here
                q = shlex.quote
                out = os.path.join(workdir, "out.bmp")
                commands = []
                for ours, _ in FILTERS:
                    commands.append((f"vorkel {ours}",
                                     f"{q(tool)} --size {size} --arrangement 1 --filter {ours} "
                                     f"--fill '#000000' {q(picture)} {q(out)}"))
                commands.append(("vorkel lanczos turn 90",
                                 f"{q(tool)} --size {size} --arrangement 1 --filter lanczos "
                                 f"--turn 90 --fill '#000000' {q(picture)} {q(out)}"))
                # The embedding offsets come from one thumbnail made before the timing.
                thumb = os.path.join(workdir, "thumb.v")
                subprocess.run(["vips", "thumbnail", picture, thumb, str(tw), "--height", str(th)],
                               check=True)
                vw, vh = (int(subprocess.run(["vipsheader", "-f", field, thumb], check=True,
                                             capture_output=True, text=True).stdout)
                          for field in ("width", "height"))
                commands.append(("libvips",
                                 f"vips thumbnail {q(picture)} {q(thumb)} {tw} --height {th} && "
                                 f"vips embed {q(thumb)} {q(os.path.join(workdir, 'vips.v'))} "
                                 f"{(tw - vw) // 2} {(th - vh) // 2} {tw} {th} --extend black"))
                for _, magick in FILTERS:
                    commands.append((f"imagemagick {magick}",
                                     f"{CONVERT} {q(picture)} -filter {magick} -resize {size} "
                                     f"-background black -gravity center -extent {size} "
                                     f"{q(os.path.join(workdir, 'magick.bmp'))}"))
                print(f"== {label} -> {size} (fitted {fw}x{fh}), {args.runs} runs each", flush=True)
                medians, cpu = hyperfine(commands, args.runs, workdir)
                vips = medians["libvips"]
                for ours, magick in FILTERS:
                    mine = medians[f"vorkel {ours}"]
                    im = medians[f"imagemagick {magick}"]
                    fastest = min(vips, im)
                    cpu_ratio = cpu[f"vorkel {ours}"] / min(cpu["libvips"], cpu[f"imagemagick {magick}"])
                    print(f"  {ours:9s} vorkel {mine*1000:7.0f} ms  libvips {vips*1000:6.0f} ms"
                          f"  imagemagick {im*1000:6.0f} ms  ratio to fastest peer "
                          f"{mine/fastest:5.2f}  to libvips {mine/vips:5.2f}"
                          f"  (processor time to fastest peer {cpu_ratio:5.2f})")
                    if tw == 3840:
                        goals.append((f"{label} {size} {ours} <= 0.50x libvips", mine / vips, 0.5))
                    elif ours == "lanczos":
                        goals.append((f"{label} {size} lanczos <= 0.55x libvips", mine / vips, 0.55))
                turned = medians["vorkel lanczos turn 90"] / medians["vorkel lanczos"]
                print(f"  turned 90 / unturned (lanczos): {turned:.2f}")
                goals.append((f"{label} {size} turned <= 1.05x unturned", turned, 1.05))

                # Peak memory against the decoded picture at the chosen scale plus the target.
                out_lanczos = os.path.join(workdir, "lanczos.bmp")
                rss = peak_rss_kb([tool, "--size", size, "--arrangement", "1", "--filter",
                                   "lanczos", "--fill", "#000000", picture, out_lanczos]) * 1024
                dw, dh = decoded_size(pw, ph, fw, fh)
                budget = dw * dh * 4 + tw * th * 4
                print(f"  peak RSS {rss/2**20:.0f} MiB; decoded {dw}x{dh} + target "
                      f"{budget/2**20:.0f} MiB; ratio {rss/budget:.2f}")
                goals.append((f"{label} {size} peak RSS <= 2x (decoded + target)", rss / budget, 2.0))

                # Quality within the picture area against ImageMagick's Lanczos of a full decode.
                ref = os.path.join(workdir, "ref.ppm")
                subprocess.run([CONVERT, picture, "-filter", "Lanczos", "-resize", f"{fw}x{fh}!",
                                "-depth", "8", ref], check=True)
                ours = read_bmp32(out_lanczos)
                quality = psnr(ours, read_ppm(ref), ox, oy, fw, fh)
                print(f"  Lanczos PSNR against ImageMagick: {quality:.1f} dB")
                goals.append((f"{label} {size} Lanczos PSNR >= 46 dB", quality, 46.0))
                exact = bands_exact(ours, ox, oy, fw, fh, bytes([0, 0, 0, 255]))
                filled = os.path.join(workdir, "filled.bmp")
                subprocess.run([tool, "--size", size, "--arrangement", "1", "--filter", "lanczos",
                                "--fill", "#123456", picture, filled], check=True)
                exact = exact and bands_exact(read_bmp32(filled), ox, oy, fw, fh,
                                              bytes([0x56, 0x34, 0x12, 255]))
                print(f"  fill bands exactly the fill colour: {'yes' if exact else 'NO'}")
                goals.append((f"{label} {size} fill bands exact", 1.0 if exact else 0.0, 1.0))
    finally:
        shutil.rmtree(workdir, ignore_errors=True)

    print("\n== goals")
    for name, value, limit in goals:
        higher_is_better = "PSNR" in name or "bands" in name
        met = value >= limit if higher_is_better else value <= limit
        print(f"  {'met ' if met else 'MISS'}  {name}: {value:.2f}")


if __name__ == "__main__":
    main()
