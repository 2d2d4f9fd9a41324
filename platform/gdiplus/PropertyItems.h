#pragma once

#include "platform/gdiplus/GdiplusTypes.h"

#include <QString>

#include <map>

// The metadata items of a JPEG or TIFF file by tag: the main image directory and the Exif
// directory (the thumbnail's directory is left out). Empty when the file has none or cannot be
// read.
std::map<uint32_t, PropertyItem> ReadPropertyItems(const QString& path);
