#pragma once

// Internal to the engine: which metadata directory a tag number belongs to.

#include <exiv2/exiv2.hpp>

#include <cstdint>
#include <string>

namespace gdiplus_internal {

inline constexpr uint32_t kLastGpsTag = 26;

// "GPSInfo" for tags 0 to 26, "Photo" for the Exif directory's tags, "Image" for the rest.
std::string GroupOfTag(uint32_t tag);
// Whether a metadata group is one the property items show.
bool IsPropertyGroup(const std::string& group);

}  // namespace gdiplus_internal
