#pragma once

// One camera RAW file read through LibRaw: its developed size, its largest embedded preview
// and its development. Every LibRaw object this makes lives within one call and is bounded by
// the memory budget below, so a hostile file costs a refusal, not the machine.

#include "platform/colour/IccProfile.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace camerasdk {

// Sensors beyond this many photosites are refused before anything is unpacked.
inline constexpr int64_t kMaxRawPixels = 250'000'000;

// The developed picture's size, unturned.
struct RawFacts {
  int width = 0;
  int height = 0;
};

// What LibRaw reports while developing, as a percentage.
using DevelopProgress = std::function<void(int percent)>;

// The facts of a file LibRaw takes for a RAW; nothing when it does not, or when its sensor
// is beyond the budget.
std::optional<RawFacts> IdentifyRaw(const QString& path);

// Where a development writes its 8-bit rows: the first row, the distance between rows and the
// byte order (R, G, B, or B, G, R), for a picture of the size asked for. A null `first`
// abandons the development.
struct RowTarget {
  uint8_t* first = nullptr;
  int stride = 0;
  bool blueFirst = false;
};
using RowTargetFor = std::function<RowTarget(int width, int height)>;
// Hands out the rows of a new RGB888 image of the size asked for, kept in `pixels`.
RowTargetFor IntoNewImage(QImage& pixels);

// Develops the picture unturned in sRGB with the camera's white balance: at half size (each
// side halved, for the screen) or full size; 8 bits a sample (RGB888) or 16 (RGBX64).
// A null image when the file cannot be developed.
QImage DevelopRaw(const QString& path, bool halfSize, bool sixteenBits, const DevelopProgress& progress);
// The colours of every development: LibRaw's output colour space.
IccProfile DevelopedProfile();
// The same 8-bit development written straight into the rows `target` hands out once the
// developed size is known, so the caller's memory is the only copy of the picture. False when
// the file cannot be developed or the target was abandoned.
bool DevelopRawInto(const QString& path, bool halfSize, const DevelopProgress& progress, const RowTargetFor& target);

// The largest embedded preview: JPEG bytes, or a bitmap preview already encoded as PNG.
// Empty when the file holds none.
QByteArray RawPreview(const QString& path);

}  // namespace camerasdk
