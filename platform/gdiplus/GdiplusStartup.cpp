#include "platform/gdiplus/GdiplusTypes.h"

#include "platform/base/DecodeBudget.h"

#include <QImageReader>

#include <exiv2/exiv2.hpp>

#include <atomic>
#include <mutex>

namespace {
std::atomic<uintptr_t> nextToken{1};
std::atomic<int> users{0};

// Exiv2's XMP toolkit keeps state of its own: it is started once, here, and takes this lock
// whenever it is used, so that pictures' metadata may be read on several threads at once.
void LockXmpToolkit(void* mutex, bool lock) {
  auto* held = static_cast<std::mutex*>(mutex);
  if (lock) held->lock();
  else held->unlock();
}

void StartXmpToolkitOnce() {
  static std::mutex xmpMutex;
  static std::once_flag started;
  std::call_once(started, [] { Exiv2::XmpParser::initialize(LockXmpToolkit, &xmpMutex); });
}
}  // namespace

GpStatus GdiplusStartup(uintptr_t* token, const GdiplusStartupInput& input) {
  if (!token || input.GdiplusVersion != 1) return InvalidParameter;
  if (users++ == 0) {
    // The reader's own guard against pictures past the memory budget.
    QImageReader::setAllocationLimit(int(kMemoryBudgetBytes >> 20));
    // Broken metadata is answered by a missing item, not by messages on the terminal.
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
  }
  StartXmpToolkitOnce();
  *token = nextToken++;
  return Ok;
}

void GdiplusShutdown(uintptr_t token) {
  if (token != 0) --users;
}
