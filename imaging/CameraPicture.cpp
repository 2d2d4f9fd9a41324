/*
 * Opens a picture through the camera SDK and turns its status codes into optionals, so callers
 * never see a half-read value. Open has to succeed first, because the other calls work on the
 * image reference it creates. The typed getters go through Read, while the colour profile asks for
 * its size first and has a fallback instead of an empty answer.
 */
#include "imaging/CameraPicture.h"

#include "imaging/Orientation.h"

#include <QByteArray>

using namespace camerasdk;

bool CameraPicture::Open(const QString& path) {
  // The image reference is made from the stream, so the stream has to open first.
  return OpenFileStream(path, kOpenExisting, kAccessRead, stream_.Out()) == kSdkOk &&
         CreateImageRef(stream_.Get(), image_.Out()) == kSdkOk;
}

std::optional<ImageInfo> CameraPicture::Info(int32_t source) const {
  ImageInfo info;
  if (GetImageInfo(image_.Get(), source, &info) != kSdkOk) return std::nullopt;
  return info;
}

bool CameraPicture::Read(int32_t id, void* buffer, uint32_t size) const {
  return GetProperty(image_.Get(), id, 0, size, buffer) == kSdkOk;
}

std::optional<int32_t> CameraPicture::Int32(int32_t id) const {
  int32_t value = 0;
  if (!Read(id, &value, sizeof value)) return std::nullopt;
  return value;
}

std::optional<std::pair<int32_t, int32_t>> CameraPicture::Rational(int32_t id) const {
  int32_t pair[2] = {0, 0};
  if (!Read(id, pair, sizeof pair)) return std::nullopt;
  // The two numbers are returned undivided, so a caller that divides must check for a zero second
  // number itself.
  return std::make_pair(pair[0], pair[1]);
}

std::optional<std::pair<uint32_t, uint32_t>> CameraPicture::UnsignedRational(int32_t id) const {
  uint32_t pair[2] = {0, 0};
  if (!Read(id, pair, sizeof pair)) return std::nullopt;
  // Read as signed, a stored 4294967295 would come out as -1.
  return std::make_pair(pair[0], pair[1]);
}

IccProfile CameraPicture::Profile(int32_t source) const {
  uint32_t size = 0;
  // Each failing step, including bytes that form no profile, ends in sRGB, so the caller can
  // convert colours without a check.
  if (GetPropertySize(image_.Get(), kPropColourProfile, source, nullptr, &size) != kSdkOk) return IccProfile::Srgb();
  QByteArray bytes(qsizetype(size), Qt::Uninitialized);
  if (GetProperty(image_.Get(), kPropColourProfile, source, size, bytes.data()) != kSdkOk) return IccProfile::Srgb();
  return IccProfile::FromBytes(bytes).value_or(IccProfile::Srgb());
}

std::optional<QString> CameraPicture::Text(int32_t id) const {
  char text[256] = {};
  if (!Read(id, text, sizeof text)) return std::nullopt;
  // The length is bounded by the buffer, so a text that fills all 256 bytes without a zero byte is
  // not read past its end.
  return QString::fromLocal8Bit(text, int(qstrnlen(text, sizeof text)));
}

std::optional<std::array<int32_t, 7>> CameraPicture::Date() const {
  std::array<int32_t, 7> parts{};
  if (!Read(kPropDateTaken, parts.data(), sizeof parts)) return std::nullopt;
  return parts;
}

PictureTransform CameraPicture::Transform(int32_t requested) const {
  return OrientationTransform(Int32(kPropOrientation).value_or(0)).Then(requested);
}
