#pragma once

// Internal to the colour layer: an IccProfile opened by LittleCMS.

#include "platform/colour/IccProfile.h"

#include <lcms2.h>

#include <memory>

namespace colour_internal {

struct ProfileCloser {
  void operator()(void* profile) const { cmsCloseProfile(profile); }
};
using ProfileHandle = std::unique_ptr<void, ProfileCloser>;

// Each opening is the caller's own: LittleCMS reads a profile's tags lazily, so one handle is
// never shared between threads.
inline ProfileHandle Open(const QByteArray& bytes) {
  return ProfileHandle(cmsOpenProfileFromMem(bytes.constData(), cmsUInt32Number(bytes.size())));
}
inline ProfileHandle Open(const IccProfile& profile) { return Open(profile.Bytes()); }

}  // namespace colour_internal
