#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include <QString>

#include "core/imaging/cpu_deadline.h"

namespace vorkel::imaging::jpeg {

// A libjpeg decompressor whose errors never end the program: libjpeg's error exit jumps back
// into run(), which then reports failure. Warnings (damaged but decodable data) are counted and
// not printed. A progress monitor abandons a decode that reads too many scans or uses more than
// kMaxDecodeCpuTime of its thread's processor time. libjpeg's working memory is limited to
// kMaxJpegWorkingBytes.
class JpegDecompressor {
  public:
    using Step = void (*)(j_decompress_ptr, void* context);

    JpegDecompressor();
    ~JpegDecompressor();
    JpegDecompressor(const JpegDecompressor&) = delete;
    JpegDecompressor& operator=(const JpegDecompressor&) = delete;

    // True when the decompressor was created (false only when memory ran out).
    bool valid() const { return created_; }
    j_decompress_ptr info() { return &info_; }
    int warnings() const { return state_.warnings; }
    // After a failed run: libjpeg's message and code, or whether the limits abandoned the decode.
    QString errorText() const { return QString::fromLatin1(state_.message); }
    int errorCode() const { return state_.code; }
    bool abandoned() const { return progress_.abandoned; }

    // Runs `step` with libjpeg's errors caught: true when it finished, false when libjpeg raised
    // an error (the decompressor is then only good for destruction). `step` must not own
    // objects with destructors: an error leaves its frame without unwinding.
    bool run(Step step, void* context);

  private:
    struct State {
        jpeg_error_mgr manager;  // first: libjpeg hands back its address
        std::jmp_buf jump;
        int warnings = 0;
        int code = 0;
        char message[JMSG_LENGTH_MAX] = {};
    };
    struct Progress {
        jpeg_progress_mgr manager;  // first: libjpeg hands back its address
        CpuDeadline deadline;
        unsigned reports = 0;  // progress reports so far (the clock is read on some of them)
        bool abandoned = false;
    };

    static void OnError(j_common_ptr info);
    static void OnMessage(j_common_ptr info, int level);
    static void OnOutput(j_common_ptr info);
    static void OnProgress(j_common_ptr info);

    jpeg_decompress_struct info_{};
    State state_{};
    Progress progress_{};
    bool created_ = false;
};

}  // namespace vorkel::imaging::jpeg
