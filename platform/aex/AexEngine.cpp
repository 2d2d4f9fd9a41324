/*
 * Corrects the tone and colour of a picture from its own statistics. AexAnalyse gathers a
 * histogram and a mean per channel and keeps the result in the context; AexDecide and AexApply
 * refuse to run before that. AexApply turns the analysis into one curve per channel, tabulates it
 * over all 65536 sample values and rewrites the destination's pixels in place. The caller gets a
 * pointer into the context, so offsets set there reach the curves, and a new analysis overwrites
 * them. Result and context each have their own release call.
 */
#include "platform/aex/AexEngine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <vector>

struct AexContext {
  AexAnalysis analysis;
  bool analysed = false;
};

namespace {

// Each bin covers 16 sample values, which ties this number to the shift by 4 in AexAnalyse and the
// factor 16 in Percentile.
constexpr int kBins = 4096;  // histogram bins over the 16-bit range
constexpr double kFull = 65535.0;
constexpr double kClip = 0.005;  // share of pixels allowed to clip at each end
constexpr double kSpanTolerance = 0.04;
constexpr double kBalanceTolerance = 0.04;
constexpr double kMinimumSpan = 1.0 / 8;  // stretch a channel at most eightfold

bool EngineReads(uint16_t layout) { return layout == kLayoutBgr8 || layout == kLayoutBgr16; }

uint16_t SampleAt(const uint8_t* pixel, int channel, uint16_t layout) {
  // 255 * 257 = 65535, so 8-bit samples fill the same range as 16-bit ones.
  if (layout == kLayoutBgr8) return uint16_t(pixel[channel] * 257);
  return uint16_t(pixel[2 * channel] | (pixel[2 * channel + 1] << 8));
}

void StoreSample(uint8_t* pixel, int channel, uint16_t layout, uint16_t value) {
  if (layout == kLayoutBgr8) {
    // Rounds to the nearest step and undoes the factor 257: 65535 gives 65663 / 257 = 255.
    pixel[channel] = uint8_t((value + 128) / 257);
  } else {
    pixel[2 * channel] = uint8_t(value & 0xFF);
    pixel[2 * channel + 1] = uint8_t(value >> 8);
  }
}

template <typename Visit>
void ForEachPixel(const CorrectionImage& picture, Visit visit) {
  const int bytes = LayoutBytesPerPixel(picture.layout);
  for (int32_t y = 0; y < picture.height; ++y) {
    uint8_t* row = picture.data + size_t(y) * picture.stride;
    for (int32_t x = 0; x < picture.width; ++x) visit(row + size_t(x) * bytes);
  }
}

// Walks up until more than the wanted share has been counted. For 1000 pixels and a share of
// 0.005, that is the bin of the sixth darkest sample. The lower end returns the bin's first value,
// the upper end its last, so bin 4095 gives 65535.
int32_t Percentile(const std::vector<uint64_t>& histogram, uint64_t total, double share, bool upper) {
  const double wanted = share * double(total);
  uint64_t seen = 0;
  for (int bin = 0; bin < kBins; ++bin) {
    seen += histogram[bin];
    if (double(seen) > wanted) return upper ? bin * 16 + 15 : bin * 16;
  }
  return int32_t(kFull);
}

// The curve of one channel: levels, grey-balance power and midtone power, then the caller's
// brightness and contrast offsets.
struct ChannelCurve {
  double low, span, balance, midtone, brightness, contrast;
  uint16_t operator()(double sample) const {
    // Clamped first, since pow of a negative number with a fractional exponent is not a number.
    double value = std::clamp((sample - low) / span, 0.0, 1.0);
    value = std::pow(std::pow(value, balance), midtone);
    value = (value - 0.5) * contrast + 0.5 + brightness;
    return uint16_t(std::lround(std::clamp(value, 0.0, 1.0) * kFull));
  }
};

// Levels of one channel. A wide range is stretched to the full scale. A narrow one (a flat or
// misty picture) is stretched no more than eightfold and keeps its place on the scale: the room
// left below and above it shrinks in proportion, so a picture of small range is never pushed
// to black or white.
void SetLevels(ChannelCurve& curve, double low, double high) {
  const double range = std::max(high - low, 0.0);
  curve.span = std::max(range, kMinimumSpan * kFull);
  const double stretchedRange = range / curve.span * kFull;
  // For low 30000 and high 32000 the span is 8191.875 and the stretched range 16000, so low moves
  // to 30000 * 49535 / 63535, about 23389, and curve.low becomes about 27076. A wide range gives 0
  // here, so curve.low is low itself; one of the full scale would divide by zero.
  const double lowAfter = range >= kFull ? 0 : low * (kFull - stretchedRange) / (kFull - range);
  curve.low = low - lowAfter / kFull * curve.span;
}

std::array<ChannelCurve, 3> CurvesFor(const AexAnalysis& analysis) {
  std::array<ChannelCurve, 3> curves;
  std::array<double, 3> stretchedMean;
  for (int c = 0; c < 3; ++c) {
    SetLevels(curves[c], analysis.low[c], analysis.high[c]);
    // Kept off 0 and 1, because the logarithms below would be infinite or zero there.
    stretchedMean[c] = std::clamp((analysis.mean[c] - curves[c].low) / curves[c].span, 0.02, 0.98);
  }
  const double common = (stretchedMean[0] + stretchedMean[1] + stretchedMean[2]) / 3;
  std::array<double, 3> balancedMean;
  for (int c = 0; c < 3; ++c) {
    const double target = (stretchedMean[c] + common) / 2;  // halfway to neutral
    // The exponent that carries the mean to its target: 0.4 with a common mean of 0.5 has target
    // 0.45, and log 0.45 / log 0.4 is about 0.87.
    curves[c].balance = std::clamp(std::log(target) / std::log(stretchedMean[c]), 0.67, 1.5);
    balancedMean[c] = std::pow(stretchedMean[c], curves[c].balance);
  }
  const double luminance = 0.114 * balancedMean[0] + 0.587 * balancedMean[1] + 0.299 * balancedMean[2];
  const double fullMidtone = std::log(0.5) / std::log(std::clamp(luminance, 0.02, 0.98));
  // Goes half of the way to mid-grey: a luminance of 0.25 asks for a power of 0.5, halving the
  // step gives 0.75, and the limit makes it 0.8.
  const double midtone = std::clamp(1 + 0.5 * (fullMidtone - 1), 0.8, 1.25);
  for (ChannelCurve& curve : curves) {
    curve.midtone = midtone;
    curve.brightness = analysis.brightnessAdjust / 100.0;
    curve.contrast = 1 + analysis.contrastAdjust / 100.0;
  }
  return curves;
}

// The row length is computed in 64 bits, so a large width cannot overflow the comparison with the
// stride.
bool IsUsable(const CorrectionImage* picture) {
  return picture && picture->data && picture->width > 0 && picture->height > 0 &&
         picture->stride >= int64_t(picture->width) * LayoutBytesPerPixel(picture->layout);
}

}  // namespace

int AexCreateContext(AexContext** context) {
  if (!context) return AEX_ERROR_PARAMETER;
  *context = new (std::nothrow) AexContext;
  return *context ? AEX_OK : AEX_ERROR_MEMORY;
}

int AexAnalyse(AexContext* context, const CorrectionImage* source, int reserved, AexAnalysis** analysis) {
  if (!context || !analysis || reserved != 0 || !IsUsable(source)) return AEX_ERROR_PARAMETER;
  if (!EngineReads(source->layout)) return AEX_ERROR_LAYOUT;
  std::array<std::vector<uint64_t>, 3> histograms;
  std::array<double, 3> sums = {};
  for (auto& histogram : histograms) histogram.assign(kBins, 0);
  ForEachPixel(*source, [&](const uint8_t* pixel) {
    for (int c = 0; c < 3; ++c) {
      const uint16_t sample = SampleAt(pixel, c, source->layout);
      ++histograms[c][sample >> 4];
      sums[c] += sample;
    }
  });
  const uint64_t total = uint64_t(source->width) * uint64_t(source->height);
  AexAnalysis result;
  result.pixelCount = int32_t(std::min<uint64_t>(total, INT32_MAX));
  for (int c = 0; c < 3; ++c) {
    result.low[c] = Percentile(histograms[c], total, kClip, false);
    result.high[c] = Percentile(histograms[c], total, 1 - kClip, true);
    result.mean[c] = sums[c] / double(total);
  }
  context->analysis = result;
  context->analysed = true;
  *analysis = &context->analysis;
  return AEX_OK;
}

int AexDecide(AexContext* context, AexAnalysis* analysis) {
  if (!context || !analysis) return AEX_ERROR_PARAMETER;
  if (!context->analysed) return AEX_ERROR_SEQUENCE;
  // The tolerances are 4 % of the scale: low up to 2621, high from 62914, and channel means no
  // more than about 2621 apart.
  bool spans = true;
  for (int c = 0; c < 3; ++c)
    spans = spans && analysis->low[c] <= kSpanTolerance * kFull && analysis->high[c] >= (1 - kSpanTolerance) * kFull;
  const auto [darkest, brightest] = std::minmax({analysis->mean[0], analysis->mean[1], analysis->mean[2]});
  const bool balanced = brightest - darkest <= kBalanceTolerance * kFull;
  return spans && balanced ? AEX_NO_CORRECTION_NEEDED : AEX_OK;
}

int AexApply(AexContext* context, CorrectionImage* destination, AexAnalysis* analysis, CorrectionImage** result) {
  if (!context || !analysis || !result || !IsUsable(destination)) return AEX_ERROR_PARAMETER;
  if (!context->analysed) return AEX_ERROR_SEQUENCE;
  if (!EngineReads(destination->layout)) return AEX_ERROR_LAYOUT;
  const auto curves = CurvesFor(*analysis);
  std::array<std::vector<uint16_t>, 3> tables;
  // The tables are complete before the first pixel changes, so running out of memory here leaves
  // the picture as it was.
  try {
    for (int c = 0; c < 3; ++c) {
      tables[c].resize(65536);
      for (int sample = 0; sample < 65536; ++sample) tables[c][sample] = curves[c](sample);
    }
  } catch (const std::bad_alloc&) {
    return AEX_ERROR_MEMORY;
  }
  ForEachPixel(*destination, [&](uint8_t* pixel) {
    for (int c = 0; c < 3; ++c)
      StoreSample(pixel, c, destination->layout, tables[c][SampleAt(pixel, c, destination->layout)]);
  });
  // Only the description is copied; its data still points at the destination's rows, so it is of
  // use only as long as they live.
  auto* corrected = new (std::nothrow) CorrectionImage(*destination);
  if (!corrected) return AEX_ERROR_MEMORY;
  corrected->block = nullptr;  // the rows stay the caller's
  *result = corrected;
  return AEX_OK;
}

int AexFreeResult(CorrectionImage** result) {
  if (!result) return AEX_ERROR_PARAMETER;
  delete *result;
  *result = nullptr;
  return AEX_OK;
}

int AexFreeContext(AexContext** context) {
  if (!context) return AEX_ERROR_PARAMETER;
  delete *context;
  *context = nullptr;
  return AEX_OK;
}
