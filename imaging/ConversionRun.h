#pragma once

#include "imaging/ImageExport.h"

#include <QString>

#include <functional>
#include <vector>

class QWidget;

// Where and how a conversion writes its images.
struct ConversionOptions {
  QString folder;
  ExportFormat format = ExportFormat::Jpeg;
  int qualityPosition = 0;
  QString workDir;  // for the intermediate copies
};

// How a run of conversions ended.
struct ConversionReport {
  int converted = 0;  // images written, from the first on
  bool cancelled = false;
  int failedIndex = -1;  // the image that failed, or -1
  QString reason;
};

// Writes the images one after the other on a worker thread while a modal progress window owned
// by `owner` shows which one and offers Cancel (its button says `cancelText`); the program keeps
// painting. The worker sees only `sources`, a copy taken before it starts. `imageConverted`
// runs on the calling thread after each image written. The run stops at the first failure;
// Cancel stops it at the next step of the current image, which leaves nothing of that image.
ConversionReport RunConversion(const std::vector<ExportSource>& sources, const ConversionOptions& options,
                               QWidget* owner, const QString& cancelText,
                               const std::function<void(int index)>& imageConverted);
