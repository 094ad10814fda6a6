/*
 * Wraps a kissfft real transform. The constructor checks the bin count before it allocates the
 * plan and sizes both buffers from it; compute() then transforms input_ into output_ and reduces
 * that to scaled magnitudes.
 */
#include "platform/audio/SpectrumAnalyser.hpp"

#include <kiss_fftr.h>

#include <cmath>
#include <new>
#include <stdexcept>
#include <string>

namespace av {

// compute() views the float buffer as complex values, which needs each one to be exactly two
// floats.
static_assert(sizeof(kiss_fft_cpx) == 2 * sizeof(float), "kissfft must be the float build");

void SpectrumAnalyser::checkBins(int bins) {
    if (!validBins(bins))
        throw std::invalid_argument("spectrum bins must be a power of two from " + std::to_string(kMinBins) +
                                    " to " + std::to_string(kMaxBins) + ", not " + std::to_string(bins));
}

SpectrumAnalyser::SpectrumAnalyser(int bins) : bins_(bins) {
    checkBins(bins);
    plan_ = kiss_fftr_alloc(2 * bins, 0, nullptr, nullptr);
    if (!plan_) throw std::bad_alloc();
    input_.assign(size_t(2 * bins), 0.0f);
    // The transform writes bins + 1 complex values, so the last needs room although compute()
    // skips it.
    output_.assign(size_t(2 * (bins + 1)), 0.0f);
}

SpectrumAnalyser::~SpectrumAnalyser() { kiss_fftr_free(plan_); }

void SpectrumAnalyser::compute(float* magnitudes) {
    auto* out = reinterpret_cast<kiss_fft_cpx*>(output_.data());
    kiss_fftr(plan_, input_.data(), out);
    const float scale = 1.0f / float(size());
    for (int k = 0; k < bins_; ++k) magnitudes[k] = std::sqrt(out[k].r * out[k].r + out[k].i * out[k].i) * scale;
}

}  // namespace av
