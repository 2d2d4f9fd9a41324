/*
 * Decodes a resource bitmap into masked pixmaps and hands them out whole or in parts. LoadMasked
 * puts the 1x picture first and a fitting 2x one after it, and the other methods rely on that
 * order.
 */
#include "platform/resources/ScaledBitmap.h"

#include "platform/resources/ResourceLibrary.h"

#include <QBitmap>

namespace {

QPixmap Masked(const QByteArray& data, qreal ratio, const QColor& maskColour) {
  QPixmap pixmap;
  if (!pixmap.loadFromData(data)) return {};
  pixmap.setMask(pixmap.createMaskFromColor(maskColour, Qt::MaskInColor));
  pixmap.setDevicePixelRatio(ratio);
  return pixmap;
}

}  // namespace

QPixmap ScaledBitmap::LoadMaskedSingle(const ResourceLibrary& library, int id, QColor maskColour) {
  return Masked(library.Bitmap(static_cast<uint32_t>(id)), 1, maskColour);
}

ScaledBitmap ScaledBitmap::LoadMasked(const ResourceLibrary& library, int id, QColor maskColour) {
  ScaledBitmap bitmap;
  const QPixmap single = LoadMaskedSingle(library, id, maskColour);
  // Without a 1x picture the result stays null, even if the library holds a 2x one.
  if (single.isNull()) return bitmap;
  bitmap.scales_ << single;
  // A 2x picture that is not twice the size of its 1x one would put the parts of a strip elsewhere.
  const QPixmap twice = Masked(library.Bitmap2x(static_cast<uint32_t>(id)), 2, maskColour);
  // QPixmap::size counts device pixels whatever the ratio, so a 16 by 16 picture needs a 32 by 32
  // partner.
  if (!twice.isNull() && twice.size() == single.size() * 2) bitmap.scales_ << twice;
  return bitmap;
}

QSize ScaledBitmap::LogicalSize() const { return isNull() ? QSize() : scales_.first().size(); }

ScaledBitmap ScaledBitmap::Copy(const QRect& logical) const {
  ScaledBitmap part;
  for (const QPixmap& scale : scales_) {
    const qreal ratio = scale.devicePixelRatio();
    // QPixmap::copy takes device pixels: a logical 16 by 16 part at (16, 0) is 32 by 32 at (32, 0)
    // in the 2x picture.
    QPixmap copy = scale.copy(QRect(logical.topLeft() * ratio, logical.size() * ratio));
    copy.setDevicePixelRatio(ratio);
    part.scales_ << copy;
  }
  return part;
}

QPixmap ScaledBitmap::ForRatio(qreal devicePixelRatio) const {
  if (isNull()) return {};
  return devicePixelRatio > 1 && scales_.size() > 1 ? scales_.last() : scales_.first();
}

void ScaledBitmap::AddTo(QIcon& icon, QIcon::Mode mode) const {
  for (const QPixmap& scale : scales_) icon.addPixmap(scale, mode);
}
