#pragma once
#include <vector>

struct kiss_fftr_state;

namespace av {

// One real FFT plan for a spectrum of `bins` magnitudes (kissfft underneath).
//
// Scale, the one every caller of the engine sees: the transform takes N = 2 × bins samples
// through a rectangular window (no taper), and bin k, covering k × rate / N Hz, holds
// |X[k]| / N. A full-scale sine centred on bin k reads 0.5 there and close to 0 elsewhere;
// a constant signal c reads c in bin 0. Bin `bins` (the Nyquist one) is not returned, so
// the bins cover 0 up to just under half the sample rate.
//
// Not thread-safe: one analyser serves one thread (kissfft keeps scratch in the plan).
class SpectrumAnalyser {
public:
    static constexpr int kMinBins = 64;
    static constexpr int kMaxBins = 8192;

    // Throws std::invalid_argument unless bins is a power of two in kMinBins … kMaxBins.
    explicit SpectrumAnalyser(int bins);
    ~SpectrumAnalyser();
    SpectrumAnalyser(const SpectrumAnalyser&) = delete;
    SpectrumAnalyser& operator=(const SpectrumAnalyser&) = delete;

    static constexpr bool validBins(int bins) {
        return bins >= kMinBins && bins <= kMaxBins && (bins & (bins - 1)) == 0;
    }
    static void checkBins(int bins);  // throws std::invalid_argument with the reason

    int bins() const { return bins_; }
    int size() const { return 2 * bins_; }  // samples taken in

    // The size() time samples to analyse; fill them, then call compute().
    float* input() { return input_.data(); }
    // Writes bins() magnitudes of input() to `magnitudes`.
    void compute(float* magnitudes);

private:
    int bins_;
    kiss_fftr_state* plan_ = nullptr;
    std::vector<float> input_;
    std::vector<float> output_;  // bins + 1 complex values, as interleaved re, im
};

}  // namespace av
