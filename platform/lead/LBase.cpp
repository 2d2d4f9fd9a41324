#include "platform/lead/LeadTypes.h"

#include <vips/vips.h>

#include <atomic>

namespace {
std::atomic<int> users{0};
}

L_INT LBase::LoadLibraries(L_UINT, L_UINT) {
  if (users++ == 0) {
    if (VIPS_INIT("pictavo") != 0) {
      --users;
      return ERROR_FILE_FORMAT;
    }
    // Every operation works on a different file: keeping results only holds files open.
    vips_cache_set_max(0);
  }
  return SUCCESS;
}

L_INT LBase::UnloadLibraries(L_UINT, L_UINT) {
  // libvips cannot be started again in a process once shut down, so it stays up until exit.
  if (users > 0) --users;
  return SUCCESS;
}
