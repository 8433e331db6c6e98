#pragma once

namespace vorkel::compose {

// The five resampling filters, in the order of the stored interpolation index.
enum class Filter { Nearest = 0, Linear = 1, Spline = 2, Lanczos = 3, Mitchell = 4 };

// A filter as data: its kernel, the radius outside which the kernel is zero, and whether the
// kernel is widened by the shrink factor when shrinking (so that shrinking does not alias).
struct Kernel {
    double (*weight)(double distance);
    double support;
    bool widensWhenShrinking;
};

const Kernel& KernelOf(Filter filter);

// The filter of a stored interpolation index; an index outside 0..4 (a hand-edited settings file)
// uses Linear.
Filter FilterFromIndex(int index);

}  // namespace vorkel::compose
