#include "core/imaging/jpeg/jpeg_decompressor.h"

#include "core/imaging/limits.h"

namespace vorkel::imaging::jpeg {
namespace {

void Create(j_decompress_ptr info, void*) {
    jpeg_create_decompress(info);
}

// libjpeg reports progress for about every row it reads or hands out, and reading the thread's
// processor clock is a system call: it is read on every 16th report (a few percent of a decode's
// time otherwise), which leaves a decode over its budget by 16 rows at most.
constexpr unsigned kDeadlineCheckEvery = 16;

}  // namespace

JpegDecompressor::JpegDecompressor() {
    info_.err = jpeg_std_error(&state_.manager);
    state_.manager.error_exit = &OnError;
    state_.manager.emit_message = &OnMessage;
    state_.manager.output_message = &OnOutput;
    created_ = run(&Create, nullptr);
    if (!created_) {
        return;
    }
    info_.mem->max_memory_to_use = kMaxJpegWorkingBytes;
    progress_.manager.progress_monitor = &OnProgress;
    progress_.deadline = CpuDeadline::After(kMaxDecodeCpuTime);
    info_.progress = &progress_.manager;
}

JpegDecompressor::~JpegDecompressor() {
    if (created_) {
        jpeg_destroy_decompress(&info_);
    }
}

bool JpegDecompressor::run(Step step, void* context) {
    // The only setjmp: libjpeg's error exit lands here.
    if (setjmp(state_.jump) != 0) {
        return false;
    }
    step(&info_, context);
    return true;
}

void JpegDecompressor::OnError(j_common_ptr info) {
    auto* state = reinterpret_cast<State*>(info->err);
    state->code = info->err->msg_code;
    info->err->format_message(info, state->message);
    std::longjmp(reinterpret_cast<State*>(info->err)->jump, 1);
}

void JpegDecompressor::OnMessage(j_common_ptr info, int level) {
    if (level < 0) {
        ++reinterpret_cast<State*>(info->err)->warnings;
    }
}

void JpegDecompressor::OnOutput(j_common_ptr) {}

void JpegDecompressor::OnProgress(j_common_ptr info) {
    auto* progress = reinterpret_cast<Progress*>(info->progress);
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    const bool checkClock = ++progress->reports % kDeadlineCheckEvery == 0;
    if (decompress->input_scan_number > kMaxJpegScans ||
        (checkClock && progress->deadline.passed())) {
        progress->abandoned = true;
        info->err->error_exit(info);
    }
}

}  // namespace vorkel::imaging::jpeg
