// Paints the pictures of the resource libraries that are better drawn than stored:
//   artgen <output dir>    writes <dir>/bitmaps/570.png (the start-up picture).
#include "tools/scenes/ScenePainter.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;

void PaintTitle(QPainter& p) {
  QFont title("DejaVu Sans", 34, QFont::Bold);
  p.setFont(title);
  p.setPen(QColor(255, 255, 255, 235));
  p.drawText(QRect(24, 20, 360, 52), Qt::AlignLeft | Qt::AlignVCenter, "Pictavo");
  QFont subtitle("DejaVu Sans", 10);
  p.setFont(subtitle);
  p.setPen(QColor(255, 236, 214, 220));
  p.drawText(QRect(26, 70, 360, 20), Qt::AlignLeft | Qt::AlignVCenter, "Browse · Correct · Print");
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: artgen <output dir>\n");
    return 2;
  }
  QImage scene = PaintLandscape(QSize(kWidth, kHeight), DuskPalette());
  QPainter painter(&scene);
  painter.setRenderHint(QPainter::Antialiasing);
  PaintTitle(painter);
  painter.end();

  const QString folder = QString::fromLocal8Bit(argv[1]) + "/bitmaps";
  QDir().mkpath(folder);
  const QString path = folder + "/570.png";
  QImage previous(path);
  if (previous == scene) return 0;  // unchanged: keep the file and its time stamp
  return scene.save(path) ? 0 : 1;
}
