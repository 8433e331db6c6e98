#pragma once

#include <chrono>
#include <cstdint>

namespace vorkel::imaging {

// Limits every reader checks before it allocates, so that no file takes more than about 1 GiB
// to load, and bounds on the work a file may ask for.

// Largest decoded picture: 64 Mi pixels (8192 x 8192), 256 MiB as a Bitmap32. A BMP that large
// loads in about a second; a JPEG beyond it loads only scaled.
inline constexpr std::int64_t kMaxDecodedPixels = std::int64_t{1} << 26;

// Largest size a JPEG may declare and still be measured; it then loads only scaled (1/8 of
// each side is at most 16.8 million pixels). Beyond it a file is taken for a decompression bomb.
inline constexpr std::int64_t kMaxDeclaredJpegPixels = std::int64_t{1} << 30;

// Working memory libjpeg may use besides the output (the whole-image coefficient buffer of
// progressive and multi-scan files is the large part).
inline constexpr long kMaxJpegWorkingBytes = 512L * 1024 * 1024;

// A JPEG with more scans than this is refused (a tiny file can hold thousands of empty scans,
// each costing a pass over the coefficient buffer).
inline constexpr int kMaxJpegScans = 500;

// Largest side of a composition: the pane's is held to it, keeping its shape, and vorkel-compose
// refuses a wallpaper of more pixels than its square (16384 x 16384, 1 GiB as a Bitmap32).
inline constexpr int kMaxComposedSide = 16384;
inline constexpr std::int64_t kMaxComposedPixels =
    std::int64_t{kMaxComposedSide} * kMaxComposedSide;

// Processor time of its own thread a decode may use (JPEG) or a metafile's playback may take
// (it then stops where it is) before it is given up. Only work counts, never the wall clock: a
// valid 64-megapixel JPEG needs well under a second of it even on a slow processor, however busy
// the machine. It is the last guard; the file's own limits above stop most hostile files first.
inline constexpr std::chrono::milliseconds kMaxDecodeCpuTime{10000};

}  // namespace vorkel::imaging
