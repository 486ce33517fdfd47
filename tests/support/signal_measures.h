#pragma once
// Measures of recorded sound, as mono samples in -1..1 at the sink's rate:
// loudness (peak, onset, the span of a sound), the middle of a set of
// figures, and finding a known sound in a recording by correlation, or taking
// one recording off another.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tlb::testing {

// The rate the sink runs at and its recordings are measured at.
constexpr int kSinkRate = 44100;

// A known sound as the sink renders it: mono at kSinkRate, read with the
// platform's WAV reader.
std::vector<float> LoadWavAt44k(const std::string& path);
// Interleaved 16-bit stereo as mono: the two channels' mean.
std::vector<float> StereoToMono(const int16_t* stereo, size_t frames);

// The largest magnitude among samples [from, to).
float Peak(const std::vector<float>& samples, size_t from = 0, size_t to = SIZE_MAX);
// The index of the first sample whose magnitude exceeds `threshold` at or after `from`; -1 none.
long FindOnset(const std::vector<float>& samples, size_t from, float threshold);
// The middle value, the upper of the two middle ones for an even count; 0 for none.
double Median(std::vector<double> values);

// The normalised correlation of `pattern` with `samples` from `at` on
// (pattern.size() samples of them), in -1..1; 0 where either is silent.
double Correlation(const std::vector<float>& samples, const std::vector<float>& pattern, size_t at);

// Where `pattern` begins in `samples` between `from` and `to` (start indices), by
// normalised cross-correlation: coarse on a tenth of the rate, then sample-exact.
struct Match {
  long index = -1;
  double score = 0;        // at the full rate
  double coarseScore = 0;  // at a tenth of it, where only the lower band counts
};
Match FindWave(const std::vector<float>& samples, const std::vector<float>& pattern, size_t from, size_t to);
// How well `pattern` shows at `at` when its `pieces` parts may each be found up to
// `slack` samples off (a server that fell behind for a moment shifts the rest):
// the mean of the parts' best correlations.
double PiecewiseScore(const std::vector<float>& samples, const std::vector<float>& pattern, long at, int pieces,
                      size_t slack);

// `mixed` less `part`, `part` moved to where it lines up best with `mixed`: found
// by correlating `part`'s samples [alignFrom, alignFrom + alignLength), which
// must hold music alone, with `mixed` near the same place, within `searchSamples`.
// `shift` is where part's sample 0 falls in `mixed`; false when no place lines up.
bool Subtract(const std::vector<float>& mixed, const std::vector<float>& part, size_t alignFrom, size_t alignLength,
              size_t searchSamples, std::vector<float>& rest, long& shift);

// Where a sound lies in `rest` between `from` and `to` and how long it lasts
// there, against its recording: each span runs from the first to the last
// sample louder than a thirty-second of that signal's peak.
struct HeardSpan {
  long at = -1;        // the sound's first loud sample in `rest`; -1 not found
  double score = 0;    // its correlation with the recording there
  double heardMs = 0;  // its span as heard
  double ownMs = 0;    // its span in the recording
};
HeardSpan MeasureSpan(const std::vector<float>& rest, const std::vector<float>& sound, size_t from, size_t to);

}  // namespace tlb::testing
