#include "platform/lead/ReducedTiff.h"

#include "platform/lead/LBitmapBase.h"

namespace {

// Keeps the engine started for one read: the built-in engine may ask before anything started it.
struct EngineInUse {
  const bool started = LBase::LoadLibraries(LT_ALL_LEADLIB, 0) == SUCCESS;
  EngineInUse() = default;
  EngineInUse(const EngineInUse&) = delete;
  EngineInUse& operator=(const EngineInUse&) = delete;
  ~EngineInUse() {
    if (started) LBase::UnloadLibraries(LT_ALL_LEADLIB, 0);
  }
};

}  // namespace

QImage ReadTiffForSize(const QString& path, int page, QSize atLeast) {
  const EngineInUse engine;
  if (!engine.started) return {};
  LBitmapBase bitmap;
  if (bitmap.LoadForSize(path, atLeast, 24, ORDER_BGRORGRAY, page + 1) != SUCCESS) return {};
  const QSize read(bitmap.GetWidth(), bitmap.GetHeight());
  // A level no more than twice the target is handed over as read: the caller scales it to the
  // target anyway, and one resampling is enough.
  if (read.width() <= 2 * atLeast.width() && read.height() <= 2 * atLeast.height()) return bitmap.Render();
  return bitmap.Render(read.scaled(atLeast, Qt::KeepAspectRatioByExpanding).boundedTo(read));
}
