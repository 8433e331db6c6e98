/*
 * Defines the five resampling kernels as functions of the distance from a sample and pairs each
 * with its support radius and whether it widens when shrinking. KernelOf indexes that table by the
 * Filter value.
 */
#include "core/compose/filters.h"

#include <array>
#include <cmath>
#include <numbers>

namespace vorkel::compose {

namespace {

// Nearest neighbour: a half-open box, so exactly one source pixel is picked.
double Box(double x) {
    // Distance -0.5 counts and +0.5 does not, so a sample exactly half-way between two pixels
    // weighs only one of them.
    return (x >= -0.5 && x < 0.5) ? 1.0 : 0.0;
}

double Triangle(double x) {
    x = std::fabs(x);
    return x < 1.0 ? 1.0 - x : 0.0;
}

// Cubic B-spline.
double BSpline(double x) {
    x = std::fabs(x);
    if (x < 1.0) {
        // At x = 0 this gives 2/3 and at x = 1 gives 1/6, the same as the outer piece at t = 1, so
        // the spline is continuous.
        return (0.5 * x - 1.0) * x * x + 2.0 / 3.0;
    }
    if (x < 2.0) {
        const double t = 2.0 - x;
        return t * t * t / 6.0;
    }
    return 0.0;
}

double Sinc(double x) {
    // The limit of sin(πx)/(πx) at zero, which also avoids dividing by zero.
    if (x == 0.0) {
        return 1.0;
    }
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

// Lanczos windowed sinc with three lobes.
double Lanczos3(double x) {
    // Zero from |x| = 3 on, matching the support of 3.0 in the table.
    return std::fabs(x) < 3.0 ? Sinc(x) * Sinc(x / 3.0) : 0.0;
}

// Mitchell-Netravali cubic with B = C = 1/3.
double Mitchell(double x) {
    constexpr double b = 1.0 / 3.0;
    constexpr double c = 1.0 / 3.0;
    x = std::fabs(x);
    if (x < 1.0) {
        // At x = 0 this is (6 - 2/3) / 6 = 8/9.
        return ((12.0 - 9.0 * b - 6.0 * c) * x * x * x + (-18.0 + 12.0 * b + 6.0 * c) * x * x +
                (6.0 - 2.0 * b)) /
               6.0;
    }
    if (x < 2.0) {
        return ((-b - 6.0 * c) * x * x * x + (6.0 * b + 30.0 * c) * x * x +
                (-12.0 * b - 48.0 * c) * x + (8.0 * b + 24.0 * c)) /
               6.0;
    }
    return 0.0;
}

// The order must match the Filter values 0 to 4, since KernelOf indexes this array by them.
constexpr std::array<Kernel, 5> kKernels = {{
    {Box, 0.5, false},
    {Triangle, 1.0, true},
    {BSpline, 2.0, true},
    {Lanczos3, 3.0, true},
    {Mitchell, 2.0, true},
}};

}  // namespace

const Kernel& KernelOf(Filter filter) {
    return kKernels[static_cast<std::size_t>(filter)];
}

}  // namespace vorkel::compose
