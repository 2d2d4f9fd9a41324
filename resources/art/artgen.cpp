// Paints the pictures of the resource libraries that are better drawn than stored:
//   artgen <output dir>    writes <dir>/bitmaps/570.png (the start-up picture).
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr int kHorizon = 196;

QPainterPath Ridge(double base, double amplitude, double phase, double frequency) {
  QPainterPath path(QPointF(0, kHorizon));
  for (int x = 0; x <= kWidth; x += 4) {
    const double y = base - amplitude * (0.6 * std::sin(x * frequency + phase) +
                                         0.4 * std::sin(x * frequency * 2.7 + phase * 1.9));
    path.lineTo(x, y);
  }
  path.lineTo(kWidth, kHorizon);
  path.closeSubpath();
  return path;
}

void PaintSky(QPainter& p) {
  QLinearGradient sky(0, 0, 0, kHorizon);
  sky.setColorAt(0.0, QColor(28, 38, 82));
  sky.setColorAt(0.55, QColor(196, 96, 92));
  sky.setColorAt(1.0, QColor(250, 190, 110));
  p.fillRect(0, 0, kWidth, kHorizon, sky);
  QRadialGradient sun(285, 150, 60);
  sun.setColorAt(0.0, QColor(255, 246, 214));
  sun.setColorAt(0.25, QColor(255, 226, 150, 230));
  sun.setColorAt(1.0, QColor(255, 200, 120, 0));
  p.fillRect(0, 0, kWidth, kHorizon, sun);
}

void PaintMountains(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(120, 72, 96));
  p.drawPath(Ridge(150, 28, 0.8, 0.018));
  p.setBrush(QColor(78, 48, 76));
  p.drawPath(Ridge(172, 20, 2.1, 0.026));
  p.setBrush(QColor(44, 30, 52));
  p.drawPath(Ridge(188, 10, 4.0, 0.041));
}

// The lake mirrors the scene above the horizon, darker and with ripples.
void PaintLake(QPainter& p, const QImage& scene) {
  const QImage mirrored = scene.copy(0, 2 * kHorizon - kHeight, kWidth, kHeight - kHorizon).mirrored(false, true);
  p.drawImage(QPoint(0, kHorizon), mirrored);
  for (int y = 0; y < mirrored.height(); ++y) {
    const int shift = static_cast<int>(3 * std::sin(y * 0.9));
    p.drawImage(QPoint(shift, kHorizon + y), mirrored, QRect(0, y, kWidth, 1));
  }
  QLinearGradient shade(0, kHorizon, 0, kHeight);
  shade.setColorAt(0.0, QColor(10, 14, 40, 90));
  shade.setColorAt(1.0, QColor(6, 8, 24, 220));
  p.fillRect(0, kHorizon, kWidth, kHeight - kHorizon, shade);
}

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
  QImage scene(kWidth, kHeight, QImage::Format_RGB32);
  QPainter painter(&scene);
  painter.setRenderHint(QPainter::Antialiasing);
  PaintSky(painter);
  PaintMountains(painter);
  PaintLake(painter, scene.copy());
  PaintTitle(painter);
  painter.end();

  const QString folder = QString::fromLocal8Bit(argv[1]) + "/bitmaps";
  QDir().mkpath(folder);
  const QString path = folder + "/570.png";
  QImage previous(path);
  if (previous == scene) return 0;  // unchanged: keep the file and its time stamp
  return scene.save(path) ? 0 : 1;
}
