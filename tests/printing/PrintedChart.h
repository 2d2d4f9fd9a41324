#pragma once

// The colour chart as it came out of a print job: the job's PDF rendered by Ghostscript with its
// colour management into sRGB, the chart's part of the page found and turned back upright, each
// patch measured. Shared by the printing tests and the colour benchmark.

#include "platform/colour/ColourDifference.h"

#include <QImage>
#include <QString>

#include <vector>

namespace printed_chart {

// The first page rendered at `dpi` by Ghostscript with its colour management: every colour space
// the page declares converted to the ICC profile in the file `outputProfile`, with the rendering
// intent LittleCMS calls relative colorimetric. Null when Ghostscript fails.
QImage RenderPdfColourManaged(const QString& pdf, int dpi, const QString& outputProfile);

// The chart's patches on the page of `pdf`, in Lab, as a colour-managed renderer shows them in
// sRGB; `folder` (private to the caller) takes the renderer's files. Empty when the page cannot
// be rendered or shows nothing.
std::vector<CieLab> PrintedChartColours(const QString& pdf, const QString& folder);

}  // namespace printed_chart
