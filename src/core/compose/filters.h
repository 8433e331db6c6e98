#pragma once

#include "core/compose/picture_options.h"

namespace vorkel::compose {

// A filter as data: its kernel, the radius outside which the kernel is zero, and whether the
// kernel is widened by the shrink factor when shrinking (so that shrinking does not alias).
struct Kernel {
    double (*weight)(double distance);
    double support;
    bool widensWhenShrinking;
};

const Kernel& KernelOf(Filter filter);

}  // namespace vorkel::compose
