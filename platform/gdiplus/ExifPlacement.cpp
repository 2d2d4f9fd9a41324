/*
 * Decides which Exiv2 group a tag number is filed under, so that reading and writing metadata
 * agree on the place.
 */
#include "platform/gdiplus/ExifPlacement.h"

#include <set>

namespace gdiplus_internal {

namespace {

const std::set<uint32_t>& ExifDirectoryTags() {
  static const std::set<uint32_t> tags = [] {
    std::set<uint32_t> found;
    // Exiv2's list has no length; an entry with tag 0xffff ends it.
    for (const Exiv2::TagInfo* info = Exiv2::ExifTags::tagList("Photo"); info && info->tag_ != 0xffff; ++info)
      found.insert(info->tag_);
    return found;
  }();
  return tags;
}

}  // namespace

std::string GroupOfTag(uint32_t tag) {
  // Tested first: numbers up to 26 never reach the table.
  if (tag <= kLastGpsTag) return "GPSInfo";
  return ExifDirectoryTags().count(tag) ? "Photo" : "Image";
}

bool IsPropertyGroup(const std::string& group) { return group == "Image" || group == "Photo" || group == "GPSInfo"; }

}  // namespace gdiplus_internal
