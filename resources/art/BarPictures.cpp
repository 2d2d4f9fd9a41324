// Paints the pictures of the main toolbar and of the lower pane's picture-taker buttons:
//   barart <output dir>   writes <dir>/bitmaps/<id>.png
// Toolbar strips 587 (normal), 138 (hot) and 137 (disabled): fourteen 24 x 24 images side by side
// on magenta, the transparent colour of toolbar strips. Picture-taker buttons 2400 ... 2403:
// 100 x 30 pictures numbered 2410 + button for normal, 2420 + for pressed, 2430 + for focused
// and 2440 + for disabled. Preview toolbar strips: seven 24 x 24 images on magenta, 130 (hot),
// 131 (disabled) and 132 (normal) without image correction, 133, 134 and 135 with it.
// Every picture is painted twice from the same shapes: <id>.png at one device pixel per logical
// pixel, and <id>@2x.png at two, for screens of twice the density. Lines keep their logical width
// (two device pixels at 2x), so the pictures keep their weight on a dense screen.
#include "resources/art/PictureFolder.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

constexpr int kCell = 24;
constexpr int kToolbarImages = 14;
const QColor kMagenta(255, 0, 255);

struct Ink {
  QColor line;
  QColor fill;
};

const Ink kNormalInk{QColor(0x1B, 0x3F, 0x6B), QColor(0x5B, 0x9B, 0xD5)};
const Ink kHotInk{QColor(0x0B, 0x2F, 0x8B), QColor(0xF0, 0xA0, 0x30)};
const Ink kDisabledInk{QColor(0x80, 0x80, 0x80), QColor(0xC0, 0xC0, 0xC0)};
// With image correction on, the preview's buttons turn green.
const Ink kCorrectedInk{QColor(0x1B, 0x5E, 0x20), QColor(0x66, 0xBB, 0x6A)};
const Ink kCorrectedHotInk{QColor(0x0B, 0x4E, 0x10), QColor(0xC0, 0xE0, 0x40)};
const Ink kCorrectedDisabledInk{QColor(0x70, 0x88, 0x70), QColor(0xB8, 0xCC, 0xB8)};
constexpr int kPreviewImages = 7;

void Grid(QPainter& p, const Ink& ink, int cells, bool filled) {
  const int step = 18 / cells;
  p.setPen(ink.line);
  p.setBrush(filled ? ink.fill : QColor(Qt::white));
  for (int row = 0; row < cells; ++row) {
    for (int column = 0; column < cells; ++column) p.drawRect(3 + column * step, 3 + row * step, step - 2, step - 2);
  }
}

// Boxes inside a dashed marquee: the selection commands.
void Marquee(QPainter& p, const Ink& ink, bool filled) {
  p.setPen(QPen(ink.line, 1, Qt::DashLine));
  p.setBrush(Qt::NoBrush);
  p.drawRect(0, 0, 23, 23);
  p.setPen(ink.line);
  p.setBrush(filled ? ink.fill : QColor(Qt::white));
  for (int i = 0; i < 4; ++i) p.drawRect(4 + (i % 2) * 9, 4 + (i / 2) * 9, 6, 6);
}

void TurnArrow(QPainter& p, const Ink& ink, bool clockwise) {
  QPen pen(ink.line, 2);
  p.setPen(pen);
  p.drawArc(QRect(5, 5, 14, 14), clockwise ? 200 * 16 : -20 * 16, clockwise ? -250 * 16 : 250 * 16);
  const QPolygon head = clockwise ? QPolygon({QPoint(15, 3), QPoint(21, 7), QPoint(15, 11)})
                                  : QPolygon({QPoint(9, 3), QPoint(3, 7), QPoint(9, 11)});
  p.setBrush(ink.fill);
  p.setPen(ink.line);
  p.drawPolygon(head);
}

// One toolbar image, in the order of the bar's buttons.
void PaintToolbarImage(QPainter& p, int image, const Ink& ink) {
  p.setPen(ink.line);
  p.setBrush(ink.fill);
  switch (image) {
    case 0:  // folder mode
      p.drawPolygon(QPolygon({QPoint(2, 6), QPoint(9, 6), QPoint(11, 8), QPoint(21, 8), QPoint(21, 19), QPoint(2, 19)}));
      break;
    case 1:  // conversion
      p.drawRect(2, 4, 9, 12);
      p.drawRect(13, 8, 9, 12);
      p.drawLine(7, 19, 11, 19);
      p.drawLine(17, 4, 17, 6);
      break;
    case 2:  // print
      p.setBrush(Qt::white);
      p.drawRect(6, 2, 12, 8);
      p.setBrush(ink.fill);
      p.drawRect(2, 9, 20, 9);
      p.setBrush(Qt::white);
      p.drawRect(6, 15, 12, 7);
      break;
    case 3:  // select all
      Marquee(p, ink, true);
      break;
    case 4:  // clear the selection
      Marquee(p, ink, false);
      break;
    case 5:  // turn back
      TurnArrow(p, ink, false);
      break;
    case 6:  // turn on
      TurnArrow(p, ink, true);
      break;
    case 7:  // remove from the work list
      p.setPen(QPen(ink.line, 3));
      p.drawLine(5, 5, 18, 18);
      p.drawLine(18, 5, 5, 18);
      break;
    case 8:  // restore the removed group
      p.drawRect(4, 12, 16, 9);
      p.drawPolygon(QPolygon({QPoint(12, 2), QPoint(18, 8), QPoint(6, 8)}));
      break;
    case 9:  // large thumbnails
      Grid(p, ink, 1, true);
      break;
    case 10:  // medium thumbnails
      Grid(p, ink, 2, true);
      break;
    case 11:  // small thumbnails
      Grid(p, ink, 3, true);
      break;
    case 12: {  // help
      p.drawEllipse(2, 2, 19, 19);
      QFont font("DejaVu Sans", 11, QFont::Bold);
      p.setFont(font);
      p.setPen(Qt::white);
      p.drawText(QRect(2, 2, 20, 20), Qt::AlignCenter, "?");
      break;
    }
    case 13:  // the printer's web information
      p.drawEllipse(2, 2, 19, 19);
      p.drawLine(2, 11, 21, 11);
      p.drawEllipse(8, 2, 7, 19);
      break;
  }
}

void StepArrow(QPainter& p, bool forward) {
  const QPolygon arrow = forward ? QPolygon({QPoint(4, 8), QPoint(12, 8), QPoint(12, 3), QPoint(21, 12), QPoint(12, 21),
                                             QPoint(12, 16), QPoint(4, 16)})
                                 : QPolygon({QPoint(20, 8), QPoint(12, 8), QPoint(12, 3), QPoint(3, 12), QPoint(12, 21),
                                             QPoint(12, 16), QPoint(20, 16)});
  p.drawPolygon(arrow);
}

// The preview toolbar's images: print, turn back, turn on, previous, next, correction, help.
void PaintPreviewImage(QPainter& p, int image, const Ink& ink, bool corrected) {
  p.setPen(ink.line);
  p.setBrush(ink.fill);
  switch (image) {
    case 0: PaintToolbarImage(p, 2, ink); break;
    case 1: TurnArrow(p, ink, false); break;
    case 2: TurnArrow(p, ink, true); break;
    case 3: StepArrow(p, false); break;
    case 4: StepArrow(p, true); break;
    case 5:  // a sun; filled in while the correction is on
      p.setBrush(corrected ? ink.fill : QColor(Qt::white));
      p.drawEllipse(7, 7, 10, 10);
      for (int ray = 0; ray < 8; ++ray) {
        p.save();
        p.translate(12, 12);
        p.rotate(45 * ray);
        p.drawLine(0, -8, 0, -10);
        p.restore();
      }
      break;
    case 6: PaintToolbarImage(p, 12, ink); break;
  }
}

// A picture of `size` logical pixels at `scale` device pixels each, filled with `background`.
QImage Canvas(QSize size, int scale, const QColor& background) {
  QImage picture(size * scale, QImage::Format_RGB32);
  picture.fill(background);
  return picture;
}

// The painter works in logical pixels from here on.
void PaintAtScale(QPainter& p, int scale) {
  if (scale != 1) p.scale(scale, scale);
}

QImage PreviewStrip(const Ink& ink, bool corrected, int scale) {
  QImage strip = Canvas(QSize(kCell * kPreviewImages, kCell), scale, kMagenta);
  QPainter p(&strip);
  PaintAtScale(p, scale);
  for (int image = 0; image < kPreviewImages; ++image) {
    p.save();
    p.translate(image * kCell, 0);
    PaintPreviewImage(p, image, ink, corrected);
    p.restore();
  }
  return strip;
}

QImage ToolbarStrip(const Ink& ink, int scale) {
  QImage strip = Canvas(QSize(kCell * kToolbarImages, kCell), scale, kMagenta);
  QPainter p(&strip);
  PaintAtScale(p, scale);
  for (int image = 0; image < kToolbarImages; ++image) {
    p.save();
    p.translate(image * kCell, 0);
    PaintToolbarImage(p, image, ink);
    p.restore();
  }
  return strip;
}

// The glyph of a picture-taker button inside a 30 x 30 square.
void PaintTakerGlyph(QPainter& p, int button, const Ink& ink) {
  p.setPen(ink.line);
  p.setBrush(ink.fill);
  switch (button) {
    case 0:  // select every image
      for (int i = 0; i < 4; ++i) p.drawRect(5 + (i % 2) * 11, 5 + (i / 2) * 11, 8, 8);
      break;
    case 1:  // clear the selection
      p.setBrush(Qt::white);
      for (int i = 0; i < 4; ++i) p.drawRect(5 + (i % 2) * 11, 5 + (i / 2) * 11, 8, 8);
      break;
    case 2:  // add the selected images to the work list
      p.drawRect(4, 16, 22, 9);
      p.drawPolygon(QPolygon({QPoint(15, 14), QPoint(22, 7), QPoint(18, 7), QPoint(18, 3), QPoint(12, 3),
                              QPoint(12, 7), QPoint(8, 7)}));
      break;
    case 3:  // go to the work list
      p.drawPolygon(QPolygon({QPoint(3, 11), QPoint(15, 11), QPoint(15, 5), QPoint(26, 15), QPoint(15, 25),
                              QPoint(15, 19), QPoint(3, 19)}));
      break;
  }
}

enum class TakerState { Normal, Pressed, Focus, Disabled };

QImage TakerPicture(int button, TakerState state, int scale) {
  const bool pressed = state == TakerState::Pressed;
  QImage picture = Canvas(QSize(100, 30), scale, pressed ? QColor(0xC8, 0xD4, 0xE4) : QColor(0xEE, 0xF1, 0xF5));
  QPainter p(&picture);
  PaintAtScale(p, scale);
  const QColor edge = state == TakerState::Focus ? QColor(0x1E, 0x64, 0xC8) : QColor(0x70, 0x80, 0x90);
  p.setPen(QPen(edge, state == TakerState::Focus ? 2 : 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(QRect(0, 0, 99, 29));
  p.translate(35 + (pressed ? 1 : 0), pressed ? 1 : 0);
  PaintTakerGlyph(p, button, state == TakerState::Disabled ? kDisabledInk : kNormalInk);
  return picture;
}

// Every picture at each scale, under its number.
bool WriteAllAtScale(const QString& folder, int scale) {
  const auto write = [&](const QImage& picture, int id) { return WritePicture(picture, folder, id, scale); };
  bool written = write(ToolbarStrip(kNormalInk, scale), 587) && write(ToolbarStrip(kHotInk, scale), 138) &&
                 write(ToolbarStrip(kDisabledInk, scale), 137);
  written = written && write(PreviewStrip(kHotInk, false, scale), 130) && write(PreviewStrip(kDisabledInk, false, scale), 131) &&
            write(PreviewStrip(kNormalInk, false, scale), 132) && write(PreviewStrip(kCorrectedHotInk, true, scale), 133) &&
            write(PreviewStrip(kCorrectedDisabledInk, true, scale), 134) && write(PreviewStrip(kCorrectedInk, true, scale), 135);
  const TakerState states[] = {TakerState::Normal, TakerState::Pressed, TakerState::Focus, TakerState::Disabled};
  for (int s = 0; s < 4; ++s) {
    for (int button = 0; button < 4; ++button)
      written = written && write(TakerPicture(button, states[s], scale), 2410 + 10 * s + button);
  }
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const QString folder = BitmapFolder(argc, argv, "barart");
  if (folder.isEmpty()) return 2;
  return WriteAllAtScale(folder, 1) && WriteAllAtScale(folder, 2) ? 0 : 1;
}
