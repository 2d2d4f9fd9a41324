#pragma once

// Decoding of the pictures a camera file holds besides its sensor data (JPEG previews and
// thumbnails) and of plain picture files, at the size they are wanted, within a budget.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace camerasdk {

// Pictures claiming more pixels than this are refused before they are decoded.
inline constexpr int64_t kMaxPicturePixels = 250'000'000;

// The size the encoded picture claims; nothing when it is not a picture or is beyond budget.
std::optional<QSize> EncodedPictureSize(const QByteArray& encoded);
std::optional<QSize> PictureFileSize(const QString& path);

// Decoded and scaled to exactly `size` (a JPEG is decoded at the smallest DCT scale that
// still covers it); a null image on failure.
QImage DecodeEncodedPicture(const QByteArray& encoded, QSize size);
QImage DecodePictureFile(const QString& path, QSize size);

}  // namespace camerasdk
