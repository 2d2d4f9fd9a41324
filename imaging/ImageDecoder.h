#pragma once

// The base of the decoders behind the image facade. Each decoder keeps the built-in imaging
// engine started while it lives and keeps no state about files: every operation opens, uses
// and releases its pictures within the call.

#include "imaging/DrawRequest.h"

#include <functional>

// Receives the print paths' progress (0, 25, 50, 75, 100) for the print job's progress bar.
using PrintProgressSink = std::function<void(int percent)>;

class ImageDecoder {
 public:
  ImageDecoder();
  virtual ~ImageDecoder();
  ImageDecoder(const ImageDecoder&) = delete;
  ImageDecoder& operator=(const ImageDecoder&) = delete;

  virtual int32_t GetPageCount(const QString& path);
  virtual BOOL Draw(DrawRequest request);
  virtual BOOL Print(DrawRequest request);
  // (0, 0, width, height) in tenths of a millimetre; empty when unknown.
  virtual RECT GetPhysicalSize(const QString& path, int32_t frameIndex);
  // The picture's pixels across and down, turned as Draw turns it; empty when unknown.
  virtual SIZE GetPixelSize(const QString& path, int32_t frameIndex);

  void SetPrintProgress(PrintProgressSink sink) { progress_ = std::move(sink); }

 protected:
  void ReportPrintProgress(int percent) const {
    if (progress_) progress_(percent);
  }

 private:
  uintptr_t gdiplusToken_ = 0;
  PrintProgressSink progress_;
};
