#pragma once

// The automatic tone and colour correction engine for photographs. It works on 8-bit or 16-bit
// B, G, R pictures (layouts 0 and 2) in five steps: create a context, analyse the picture,
// decide whether it needs correcting, apply the correction into a picture, free.
//
// The correction: per-channel levels from the histogram's 0.5 % and 99.5 % points (so each
// channel spans the full range and a colour cast in the shadows and highlights goes; a narrow
// range is stretched at most eightfold where it lies, never to black), a neutral
// grey balance that moves the channel means halfway towards their common mean, and a mild
// midtone curve towards a mean brightness of one half. A picture whose channels already span
// their range and whose means agree needs nothing: the decision answers
// AEX_NO_CORRECTION_NEEDED.

#include "platform/aex/CorrectionImage.h"

#include <cstdint>

inline constexpr int AEX_OK = 0;
inline constexpr int AEX_ERROR_PARAMETER = -1;
inline constexpr int AEX_ERROR_LAYOUT = -2;
inline constexpr int AEX_ERROR_MEMORY = -3;
inline constexpr int AEX_ERROR_SEQUENCE = -4;
inline constexpr int AEX_NO_CORRECTION_NEEDED = -5;

struct AexContext;

// What the analysis found, channels in B, G, R order, samples on the 16-bit scale. The two
// adjustment fields are the caller's: brightness and contrast offsets in hundredths added on
// top of the automatic correction (0: none).
struct AexAnalysis {
  int32_t structSize = sizeof(AexAnalysis);
  int32_t pixelCount = 0;
  int32_t brightnessAdjust = 0;
  int32_t contrastAdjust = 0;
  int32_t low[3] = {};
  int32_t high[3] = {};
  double mean[3] = {};
};

int AexCreateContext(AexContext** context);
// `source` is analysed; `reserved` must be 0. The analysis belongs to the context.
int AexAnalyse(AexContext* context, const CorrectionImage* source, int reserved, AexAnalysis** analysis);
// AEX_OK to go on, AEX_NO_CORRECTION_NEEDED when the picture is fine as it is.
int AexDecide(AexContext* context, AexAnalysis* analysis);
// Corrects `destination` (the same picture as the source) in place and hands back a result
// record describing the corrected rows, to be released with AexFreeResult.
int AexApply(AexContext* context, CorrectionImage* destination, AexAnalysis* analysis, CorrectionImage** result);
int AexFreeResult(CorrectionImage** result);
int AexFreeContext(AexContext** context);
