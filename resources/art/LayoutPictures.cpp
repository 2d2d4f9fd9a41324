// Paints the eight layout pictures of the print dialog, 56 × 28 on magenta (the mask colour):
// a sheet with the picture on it, with a white border or borderless, for the two borderless
// orientations and for the fill and fit layouts.
#include "resources/art/PictureFolder.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>


namespace {

constexpr QSize kSize(56, 28);
const QColor kMask(255, 0, 255);
const QColor kSheet(255, 255, 255);
const QColor kEdge(96, 96, 96);
const QColor kSky(92, 150, 214);
const QColor kHill(70, 140, 72);
const QColor kSun(250, 204, 64);

// How the picture meets the printable area: exactly, cropped (its overhang outlined) or inside it.
enum class Fit { Exact, Fill, Fit };

// A small landscape: sky, sun and a hill, filling `area`.
void PaintPicture(QPainter& p, const QRect& area) {
  p.save();
  p.setClipRect(area);
  p.fillRect(area, kSky);
  p.setPen(Qt::NoPen);
  p.setBrush(kSun);
  p.drawEllipse(QPoint(area.right() - area.width() / 4, area.top() + area.height() / 4), 2, 2);
  p.setBrush(kHill);
  p.drawEllipse(QRect(area.left() - area.width() / 4, area.top() + area.height() / 2, area.width() * 3 / 2,
                      area.height()));
  p.restore();
}

// One sheet, centred on the picture; `portrait` turns the sheet upright.
QImage Sheet(bool portrait, bool borderless, Fit fit) {
  QImage picture(kSize, QImage::Format_RGB32);
  picture.fill(kMask);
  QPainter p(&picture);
  const QSize sheetSize = portrait ? QSize(18, 26) : QSize(34, 24);
  QRect sheet(QPoint((kSize.width() - sheetSize.width()) / 2, (kSize.height() - sheetSize.height()) / 2), sheetSize);
  p.fillRect(sheet, kSheet);
  QRect image = borderless ? sheet : sheet.adjusted(3, 3, -3, -3);
  if (fit == Fit::Fill) {
    QPen dotted(kEdge, 1, Qt::DotLine);
    p.setPen(dotted);
    p.drawRect(image.adjusted(-6, 0, 5, -1));
  } else if (fit == Fit::Fit) {
    // A landscape picture inside the printable area, with white bands above and below.
    const int height = image.width() * 2 / 3;
    image = QRect(image.left(), image.center().y() - height / 2, image.width(), height);
  }
  PaintPicture(p, image);
  p.setPen(kEdge);
  p.setBrush(Qt::NoBrush);
  p.drawRect(sheet.adjusted(0, 0, -1, -1));
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString folder = BitmapFolder(argc, argv, "layoutart");
  if (folder.isEmpty()) return 2;
  // Pairs: with a border (even id) and borderless (odd id). 552/553 landscape sheets and
  // 554/555 portrait sheets, as borderless orientation options 1 and 2 print them; 556/557 the
  // fill layout, 558/559 the fit layout.
  bool written = true;
  for (const bool borderless : {false, true}) {
    const int odd = borderless ? 1 : 0;
    written = written && WritePicture(Sheet(false, borderless, Fit::Exact), folder, 552 + odd) &&
              WritePicture(Sheet(true, borderless, Fit::Exact), folder, 554 + odd) &&
              WritePicture(Sheet(true, borderless, Fit::Fill), folder, 556 + odd) &&
              WritePicture(Sheet(true, borderless, Fit::Fit), folder, 558 + odd);
  }
  return written ? 0 : 1;
}
