/*
 * Turns recordings into mono floats in -1..1 at kSinkRate and measures them: peaks and onsets by
 * threshold, spans of loud samples, and matches by normalised correlation. FindWave is the core
 * search. It scans averaged copies a tenth as long, then tries every full-rate start near the best
 * coarse one. PiecewiseScore and Subtract build on FindWave, and MeasureSpan scores with
 * Correlation. CorrelationWith reads pattern.size() samples from `at` without a bounds check, so
 * callers of Correlation must keep at + pattern.size() within samples.
 */
#include "tests/support/signal_measures.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/formats/wav_reader.h"

namespace tlb::testing {

std::vector<float> LoadWavAt44k(const std::string& path) {
  WaveData wave = LoadWavFile(path);
  std::vector<int16_t> mono = Resample(wave, kSinkRate, 1);
  std::vector<float> out(mono.size());
  // Dividing by 32768 maps -32768..32767 onto -1 to just under 1.
  for (size_t i = 0; i < mono.size(); ++i) out[i] = float(mono[i]) / 32768.0f;
  return out;
}

std::vector<float> StereoToMono(const int16_t* stereo, size_t frames) {
  std::vector<float> mono(frames);
  // The channels' sum over 65536 is their mean over 32768: 16384 and 16384 give 0.5.
  for (size_t i = 0; i < frames; ++i) mono[i] = (float(stereo[2 * i]) + float(stereo[2 * i + 1])) / 65536.0f;
  return mono;
}

float Peak(const std::vector<float>& samples, size_t from, size_t to) {
  float peak = 0;
  // `to` is clamped to the size, so the default SIZE_MAX means to the end; from >= to gives 0.
  for (size_t i = from; i < std::min(to, samples.size()); ++i) peak = std::max(peak, std::fabs(samples[i]));
  return peak;
}

long FindOnset(const std::vector<float>& samples, size_t from, float threshold) {
  for (size_t i = from; i < samples.size(); ++i)
    if (std::fabs(samples[i]) > threshold) return long(i);
  return -1;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

namespace {

double Energy(const std::vector<float>& v) {
  double e = 0;
  for (float x : v) e += double(x) * x;
  return e;
}

// Correlation() with the pattern's sum of squares, `energy`, worked out once.
double CorrelationWith(const std::vector<float>& samples, const std::vector<float>& pattern, size_t at, double energy) {
  // Dividing dot by sqrt(power * energy) ignores gain: a window equal to 0.5 times the pattern has
  // dot 0.5E and power 0.25E, so it scores 1.
  double dot = 0, power = 0;
  for (size_t k = 0; k < pattern.size(); ++k) {
    double x = samples[at + k];
    dot += x * pattern[k];
    power += x * x;
  }
  return power > 0 && energy > 0 ? dot / std::sqrt(power * energy) : 0;
}

std::vector<float> Decimate(const std::vector<float>& v, size_t factor) {
  // A trailing remainder is dropped, so 105 samples with factor 10 give 10 averages. Averaging
  // also smooths away the higher band.
  std::vector<float> out(v.size() / factor);
  for (size_t i = 0; i < out.size(); ++i) {
    float sum = 0;
    for (size_t k = 0; k < factor; ++k) sum += v[i * factor + k];
    out[i] = sum / float(factor);
  }
  return out;
}

// The first and one past the last sample of [from, to) louder than `threshold`.
std::pair<long, long> LoudSpan(const std::vector<float>& v, size_t from, size_t to, float threshold) {
  // Both stay -1 when no sample in the range is loud enough.
  long first = -1, last = -1;
  for (size_t i = from; i < std::min(to, v.size()); ++i) {
    if (std::fabs(v[i]) <= threshold) continue;
    if (first < 0) first = long(i);
    last = long(i) + 1;
  }
  return {first, last};
}

}  // namespace

double Correlation(const std::vector<float>& samples, const std::vector<float>& pattern, size_t at) {
  return CorrelationWith(samples, pattern, at, Energy(pattern));
}

Match FindWave(const std::vector<float>& samples, const std::vector<float>& pattern, size_t from, size_t to) {
  Match best;
  // Returns index -1, score 0.
  if (pattern.empty() || samples.size() < pattern.size()) return best;
  // The last start must leave room for the whole pattern: 1000 samples and a 100-sample pattern
  // allow starts up to 900.
  to = std::min(to, samples.size() - pattern.size());
  if (from > to) return best;
  // Coarse: a tenth of the rate, where speech still correlates well.
  constexpr size_t kFactor = 10;
  const std::vector<float> smallSamples = Decimate(samples, kFactor);
  const std::vector<float> smallPattern = Decimate(pattern, kFactor);
  const double smallEnergy = Energy(smallPattern);
  long coarse = -1;
  // -2 lies below any correlation, so the first candidate is always taken.
  double coarseScore = -2;
  // The second test is needed because truncated lengths can put to / kFactor plus the small
  // pattern past the small samples' end.
  for (size_t at = from / kFactor; at <= to / kFactor && at + smallPattern.size() <= smallSamples.size(); ++at) {
    double c = CorrelationWith(smallSamples, smallPattern, at, smallEnergy);
    if (c > coarseScore) {
      coarseScore = c;
      // Stored back in full-rate samples, so always a multiple of 10.
      coarse = long(at * kFactor);
    }
  }
  if (coarse < 0) return best;
  best.coarseScore = coarseScore;
  // Fine: every sample around the coarse peak.
  const double energy = Energy(pattern);
  // The fine window is 20 samples either side, clamped to [from, to]: coarse 500 gives 480..520.
  // Signed arithmetic keeps coarse below 20 from wrapping.
  size_t lo = size_t(std::max<long>(long(from), coarse - long(2 * kFactor)));
  size_t hi = std::min(to, size_t(coarse) + 2 * kFactor);
  best.score = -2;
  for (size_t at = lo; at <= hi; ++at) {
    double c = CorrelationWith(samples, pattern, at, energy);
    if (c > best.score) {
      best.score = c;
      best.index = long(at);
    }
  }
  return best;
}

double PiecewiseScore(const std::vector<float>& samples, const std::vector<float>& pattern, long at, int pieces,
                      size_t slack) {
  // Integer division leaves a tail unused: 1003 samples in 4 pieces give 250 each, and the last 3
  // are never searched.
  if (at < 0 || pieces < 1 || pattern.size() < size_t(pieces)) return 0;
  const size_t length = pattern.size() / size_t(pieces);
  double sum = 0;
  for (int k = 0; k < pieces; ++k) {
    const size_t offset = size_t(k) * length;
    const std::vector<float> piece(pattern.begin() + long(offset), pattern.begin() + long(offset + length));
    const size_t expected = size_t(at) + offset;
    // Each piece is searched within slack of where it should be, the lower end clamped at 0.
    // Negative scores count as 0, so an inverted piece cannot pull the mean below zero.
    sum += std::max(0.0, FindWave(samples, piece, expected > slack ? expected - slack : 0, expected + slack).score);
  }
  return sum / pieces;
}

bool Subtract(const std::vector<float>& mixed, const std::vector<float>& part, size_t alignFrom, size_t alignLength,
              size_t searchSamples, std::vector<float>& rest, long& shift) {
  if (alignFrom + alignLength > part.size()) return false;
  const std::vector<float> piece(part.begin() + long(alignFrom), part.begin() + long(alignFrom + alignLength));
  // The part was recorded from about the same moment as the whole.
  const size_t from = alignFrom > searchSamples ? alignFrom - searchSamples : 0;
  Match m = FindWave(mixed, piece, from, alignFrom + searchSamples);
  // Only a near-identical match (0.99) is accepted. On false, `rest` and `shift` are left as they
  // were.
  if (m.index < 0 || m.score < 0.99) return false;
  shift = m.index - long(alignFrom);
  rest = mixed;
  // Mixed sample i loses part sample i - shift. With shift 3, rest[3] -= part[0]. Samples outside
  // part's reach stay as mixed.
  for (size_t i = 0; i < rest.size(); ++i) {
    const long k = long(i) - shift;
    if (k >= 0 && size_t(k) < part.size()) rest[i] -= part[size_t(k)];
  }
  return true;
}

HeardSpan MeasureSpan(const std::vector<float>& rest, const std::vector<float>& sound, size_t from, size_t to) {
  HeardSpan span;
  to = std::min(to, rest.size());
  if (from >= to || sound.empty()) return span;
  // The recording's span is taken over all of it; the heard span only within [from, to), each
  // against its own peak.
  const auto own = LoudSpan(sound, 0, sound.size(), Peak(sound) / 32);
  const auto heard = LoudSpan(rest, from, to, Peak(rest, from, to) / 32);
  if (heard.first < 0 || own.first < 0) return span;
  span.at = heard.first;
  // Samples to milliseconds: 4410 samples are 100 ms.
  span.heardMs = double(heard.second - heard.first) * 1000.0 / kSinkRate;
  span.ownMs = double(own.second - own.first) * 1000.0 / kSinkRate;
  // How well the recording fits there, lined up by its first loud sample.
  const long start = heard.first - own.first;
  if (start >= 0 && size_t(start) + sound.size() <= rest.size()) span.score = Correlation(rest, sound, size_t(start));
  return span;
}

}  // namespace tlb::testing
