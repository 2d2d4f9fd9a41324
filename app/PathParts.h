#pragma once

#include "platform/base/WinTypes.h"

#include <QString>

#include <cstdint>

// Path and extension helpers. The separator is "/".

// ".jpeg", ".jpg", ".jpe", ".kd2", ".kdr", ".tiff" or ".tif", in any case.
BOOL IsImageFile(const QString& path);
// The file-type bit of the extension (JPEG 0x01, KDR 0x02, TIFF 0x04, KD2 0x20); 0 for other
// extensions.
uint32_t FileTypeBit(const QString& path);
// Whether the extension's file type has its bit in `mask`; other extensions never match.
BOOL MatchesTypeMask(const QString& path, uint32_t mask);

// The last non-empty component.
QString GetFileNamePart(const QString& path);
// The text before the last separator; "" without one.
QString GetFolderPart(const QString& path);
// The text after the last "."; the whole text when there is none.
QString GetExtensionPart(const QString& path);
// The path with a separator at its end.
QString AddTrailingBackslash(const QString& path);
