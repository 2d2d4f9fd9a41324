/*
 * Paints a landscape from a palette and a size, with no random part, so the same input gives the
 * same picture. PaintLandscape lays down the sky, then the ridges, then the lake. That order
 * matters, because each layer covers part of the one before and the lake is made from pixels
 * already painted. Positions are fractions of the picture's width or height, which keeps the
 * composition at other sizes.
 */
#include "tools/scenes/ScenePainter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

// Share of the height above the water line. It must stay at or above one half, because the lake
// mirrors a strip as tall as itself from just above this line.
constexpr double kHorizon = 0.655;

// Builds a closed outline from the horizon up to a wavy crest. Base and amplitude are fractions of
// the height, and waves is the number of main cycles across the width.
QPainterPath Ridge(QSize size, double base, double amplitude, double phase, double waves) {
  const double horizon = size.height() * kHorizon;
  const double frequency = waves * 2 * M_PI / size.width();
  QPainterPath path(QPointF(0, horizon));
  // Gives about 200 segments on wide pictures: a width of 3000 steps by 15. Below 200 the division
  // yields 0, and without the lower limit of 1 the loop would not advance.
  const int step = std::max(1, size.width() / 200);
  for (int x = 0; x <= size.width(); x += step) {
    // The weights add up to 1, so the crest stays within base plus or minus amplitude. The second
    // wave's uneven factor 2.7 keeps the crest from repeating with every main wave.
    const double wave = 0.6 * std::sin(x * frequency + phase) + 0.4 * std::sin(x * frequency * 2.7 + phase * 1.9);
    path.lineTo(x, size.height() * (base - amplitude * wave));
  }
  path.lineTo(size.width(), horizon);
  path.closeSubpath();
  return path;
}

void PaintSky(QPainter& p, QSize size, const ScenePalette& palette) {
  const double horizon = size.height() * kHorizon;
  QLinearGradient sky(0, 0, 0, horizon);
  sky.setColorAt(0.0, palette.skyTop);
  sky.setColorAt(0.55, palette.skyMiddle);
  sky.setColorAt(1.0, palette.skyHorizon);
  p.fillRect(QRectF(0, 0, size.width(), horizon), sky);
  const QPointF centre(palette.sun.x() * size.width(), palette.sun.y() * size.height());
  QRadialGradient sun(centre, size.width() * 0.15);
  sun.setColorAt(0.0, palette.sunCore);
  sun.setColorAt(0.25, palette.sunGlow);
  // The glow runs out to alpha 0 at the radius. Past it the gradient repeats its last colour, so
  // filling the whole sky leaves the rest unchanged.
  QColor fade = palette.sunGlow;
  fade.setAlpha(0);
  sun.setColorAt(1.0, fade);
  p.fillRect(QRectF(0, 0, size.width(), horizon), sun);
}

// Goes from far to near, so that each ridge covers the foot of the one behind. Nearer ridges sit
// lower, are flatter and have more waves.
void PaintRidges(QPainter& p, QSize size, const ScenePalette& palette) {
  p.setPen(Qt::NoPen);
  p.setBrush(palette.farRidge);
  p.drawPath(Ridge(size, 0.50, 0.093, palette.phase + 0.8, 2.3));
  p.setBrush(palette.middleRidge);
  p.drawPath(Ridge(size, 0.573, 0.067, palette.phase + 2.1, 3.3));
  p.setBrush(palette.nearRidge);
  p.drawPath(Ridge(size, 0.627, 0.033, palette.phase + 4.0, 5.2));
}

// The lake mirrors what stands above the horizon, darker and with ripples.
void PaintLake(QPainter& p, QSize size, const QImage& scene, const ScenePalette& palette) {
  const int horizon = static_cast<int>(size.height() * kHorizon);
  const int depth = size.height() - horizon;
  // With a height of 2000 the horizon is at 1310 and the depth is 690, so the strip copied starts
  // at 620 and is flipped top to bottom.
  const QImage mirrored = scene.copy(0, horizon - depth, size.width(), depth).mirrored(false, true);
  // The unshifted mirror goes down first and shows through at the side where a shifted row leaves
  // a gap.
  p.drawImage(QPoint(0, horizon), mirrored);
  const double ripple = size.height() / 100.0;
  for (int y = 0; y < depth; ++y) {
    // Rows move sideways by at most a hundredth of the height, 20 pixels at 2000, and a full swing
    // takes about 140 rows there.
    const int shift = static_cast<int>(ripple * std::sin(y * 90.0 / size.height()));
    p.drawImage(QPoint(shift, horizon + y), mirrored, QRect(0, y, size.width(), 1));
  }
  QColor deep = palette.waterShade;
  deep.setAlpha(220);
  QColor shallow = palette.waterShade;
  shallow.setAlpha(90);
  QLinearGradient shade(0, horizon, 0, size.height());
  shade.setColorAt(0.0, shallow);
  shade.setColorAt(1.0, deep);
  p.fillRect(QRect(0, horizon, size.width(), depth), shade);
}

}  // namespace

// The values fill ScenePalette by position, so their order must follow its fields. A fourth number
// in a colour is its alpha, used here for the glow.
ScenePalette DuskPalette() {
  return {QColor(28, 38, 82), QColor(196, 96, 92), QColor(250, 190, 110), QColor(255, 246, 214),
          QColor(255, 226, 150, 230), QPointF(0.71, 0.5), QColor(120, 72, 96), QColor(78, 48, 76),
          QColor(44, 30, 52), QColor(10, 14, 40), 0.0};
}

ScenePalette NoonPalette() {
  return {QColor(40, 110, 200), QColor(110, 170, 230), QColor(210, 232, 246), QColor(255, 255, 240),
          QColor(255, 250, 220, 200), QPointF(0.25, 0.18), QColor(150, 170, 190), QColor(90, 120, 96),
          QColor(52, 88, 52), QColor(20, 60, 90), 1.3};
}

ScenePalette NightPalette() {
  return {QColor(4, 6, 20), QColor(14, 24, 60), QColor(40, 60, 110), QColor(240, 240, 255),
          QColor(200, 210, 255, 160), QPointF(0.8, 0.2), QColor(30, 36, 64), QColor(20, 24, 44),
          QColor(10, 12, 26), QColor(0, 0, 10), 2.6};
}

ScenePalette ForestPalette() {
  return {QColor(120, 170, 200), QColor(190, 210, 200), QColor(236, 226, 190), QColor(255, 250, 230),
          QColor(255, 240, 200, 180), QPointF(0.5, 0.35), QColor(96, 130, 110), QColor(52, 96, 60),
          QColor(24, 60, 30), QColor(10, 40, 30), 4.1};
}

QImage PaintLandscape(QSize size, const ScenePalette& palette) {
  QImage scene(size, QImage::Format_RGB32);
  QPainter painter(&scene);
  painter.setRenderHint(QPainter::Antialiasing);
  PaintSky(painter, size, palette);
  PaintRidges(painter, size, palette);
  // The copy is taken after the sky and ridges are painted. It gives the lake a fixed source while
  // the painter is still drawing on scene.
  PaintLake(painter, size, scene.copy(), palette);
  return scene;
}
