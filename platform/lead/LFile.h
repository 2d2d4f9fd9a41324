#pragma once

#include "platform/lead/LeadTypes.h"

#include <QString>

// File information without decoding pixels.
class LFile {
 public:
  void SetFileName(const QString& path) { path_ = path; }
  // Fills `info` (page count, size, bits per pixel, colour order, resolution). SUCCESS or an
  // error when the file is missing or not a picture the engine reads.
  L_INT GetInfo(FILEINFO* info, L_UINT structSize = sizeof(FILEINFO), L_UINT flags = 0) const;

 private:
  QString path_;
};
