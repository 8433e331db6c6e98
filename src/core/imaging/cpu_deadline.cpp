/*
 * Measures deadlines against the calling thread's consumed CPU time, read with clock_gettime and
 * converted to nanoseconds; passed() compares it with the sum fixed when the deadline was made.
 */
#include "core/imaging/cpu_deadline.h"

#include <time.h>

namespace vorkel::imaging {
namespace {

std::chrono::nanoseconds ThreadCpuTime() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace

CpuDeadline CpuDeadline::After(std::chrono::nanoseconds budget) {
    CpuDeadline deadline;
    deadline.at_ = ThreadCpuTime() + budget;
    return deadline;
}

bool CpuDeadline::passed() const {
    return ThreadCpuTime() > at_;
}

}  // namespace vorkel::imaging
