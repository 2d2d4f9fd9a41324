#pragma once

// A picture opened through the camera SDK for the length of one call: its file stream and
// image reference (released in reverse order when it goes), and typed property reads.

#include "platform/camerasdk/SdkHandle.h"
#include "platform/colour/IccProfile.h"
#include "platform/gdi/TurnedImage.h"

#include <QString>

#include <array>
#include <optional>
#include <utility>

class CameraPicture {
 public:
  // Opens `path` for reading and makes its image reference.
  bool Open(const QString& path);
  // The image information of `source`; nothing when the SDK has none.
  std::optional<camerasdk::ImageInfo> Info(int32_t source) const;
  camerasdk::Handle Image() const { return image_.Get(); }

  std::optional<int32_t> Int32(int32_t id) const;
  std::optional<std::pair<int32_t, int32_t>> Rational(int32_t id) const;
  // The same eight bytes as unsigned numbers: exposure time, aperture and focal length.
  std::optional<std::pair<uint32_t, uint32_t>> UnsignedRational(int32_t id) const;
  // The colours of what rendering `source` gives; sRGB when the SDK names none.
  IccProfile Profile(int32_t source) const;
  // A 256-byte text property, up to its first zero byte.
  std::optional<QString> Text(int32_t id) const;
  // Year, month, day, hour, minute, second and one number not used.
  std::optional<std::array<int32_t, 7>> Date() const;

  // The orientation property's transform followed by the user's turns; without a property
  // (or with a value outside 1 to 8) the user's turns alone.
  PictureTransform Transform(int32_t requested) const;

 private:
  bool Read(int32_t id, void* buffer, uint32_t size) const;

  camerasdk::SdkHandle stream_;
  camerasdk::SdkHandle image_;
};
