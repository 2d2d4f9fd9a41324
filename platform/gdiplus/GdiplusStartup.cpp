#include "platform/gdiplus/GdiplusTypes.h"

#include "platform/base/DecodeBudget.h"

#include <QImageReader>

#include <exiv2/exiv2.hpp>

#include <atomic>

namespace {
std::atomic<uintptr_t> nextToken{1};
std::atomic<int> users{0};
}  // namespace

GpStatus GdiplusStartup(uintptr_t* token, const GdiplusStartupInput& input) {
  if (!token || input.GdiplusVersion != 1) return InvalidParameter;
  if (users++ == 0) {
    // The reader's own guard against pictures past the memory budget.
    QImageReader::setAllocationLimit(int(kMemoryBudgetBytes >> 20));
    // Broken metadata is answered by a missing item, not by messages on the terminal.
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
  }
  *token = nextToken++;
  return Ok;
}

void GdiplusShutdown(uintptr_t token) {
  if (token != 0) --users;
}
