#pragma once

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QRect>

class ResourceLibrary;

// A bitmap of the resource library at every scale the library holds it: the picture at one device
// pixel per logical pixel and, where one was painted, the same picture at twice the pixels per side
// (device-pixel ratio 2). Its logical size is the 1x picture's at every scale.
class ScaledBitmap {
 public:
  ScaledBitmap() = default;
  // Bitmap `id` with every pixel of `maskColour` transparent (bar pictures use magenta); null when
  // the library has no such bitmap.
  static ScaledBitmap LoadMasked(const ResourceLibrary& library, int id, QColor maskColour = QColor(255, 0, 255));
  // The 1x picture of LoadMasked alone, for a caller that never draws the 2x one: the 2x bitmap is
  // not decoded.
  static QPixmap LoadMaskedSingle(const ResourceLibrary& library, int id, QColor maskColour = QColor(255, 0, 255));

  bool isNull() const { return scales_.isEmpty(); }
  QSize LogicalSize() const;
  // The part inside `logical` (logical pixels), at every scale.
  ScaledBitmap Copy(const QRect& logical) const;
  // The picture for a window of `devicePixelRatio`: the 2x one above ratio 1 where there is one.
  QPixmap ForRatio(qreal devicePixelRatio) const;
  // Every scale into `icon` for `mode`; the icon picks the one for the window it is drawn in.
  void AddTo(QIcon& icon, QIcon::Mode mode) const;

 private:
  QList<QPixmap> scales_;  // the 1x picture first
};
