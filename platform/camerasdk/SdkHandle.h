#pragma once

// Owns one SDK handle and releases it when it goes out of scope. Declared one after another,
// a call's handles are released in the reverse order they were obtained, on every path.

#include "platform/camerasdk/CameraSdk.h"

namespace camerasdk {

class SdkHandle {
 public:
  SdkHandle() = default;
  ~SdkHandle() {
    if (handle_) Release(handle_);
  }
  SdkHandle(const SdkHandle&) = delete;
  SdkHandle& operator=(const SdkHandle&) = delete;

  // Where a call stores the handle it hands out.
  Handle* Out() { return &handle_; }
  Handle Get() const { return handle_; }

 private:
  Handle handle_ = nullptr;
};

}  // namespace camerasdk
