#pragma once

// An ICC colour profile as a value: its bytes, checked by the colour engine when the value is
// made, with the facts the program asks of it. Copies share the bytes.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

enum class ColourModel { Rgb, Grey, Cmyk, Other };

class IccProfile {
 public:
  // A profile larger than this is refused: real ones (CMYK tables included) stay below a few
  // megabytes, and JPEG's APP2 chunks cannot carry more than about 16.
  static constexpr int64_t kMaxBytes = int64_t(16) << 20;

  // Nullopt when the bytes are no profile the engine reads, or a kind that cannot describe
  // pixels (device links, abstract and named-colour profiles).
  static std::optional<IccProfile> FromBytes(const QByteArray& bytes);
  // The same for the profile in a file (its name in the file system's own bytes); nullopt when
  // it is no regular file or cannot be read.
  static std::optional<IccProfile> FromFile(const std::filesystem::path& path);

  // Profiles the engine makes itself (ICC version 2, which every reader takes).
  static IccProfile Srgb();
  // Compatible with Adobe RGB (1998): its primaries, D65 white and gamma 563/256.
  static IccProfile AdobeRgb();
  // ROMM RGB primaries, D50 white, gamma 1.8.
  static IccProfile ProPhotoRgb();
  // P3 primaries, D65 white, the sRGB tone curve.
  static IccProfile DisplayP3();
  // Grey with D50 white and gamma 2.2.
  static IccProfile GreyGamma22();

  // The grey profile of this RGB profile's neutral axis (its colours with equal samples), as a
  // PDF needs for an RGB picture written as greys; any other profile answers itself.
  IccProfile NeutralGrey() const;

  const QByteArray& Bytes() const;
  ColourModel Model() const;
  // The profile's description in English (or its first language); may be empty.
  QString Description() const;

  // Two profiles are equal when their bytes are.
  bool operator==(const IccProfile& other) const;

 private:
  struct Data;
  explicit IccProfile(std::shared_ptr<const Data> data) : data_(std::move(data)) {}
  std::shared_ptr<const Data> data_;
};
