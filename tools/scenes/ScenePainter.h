#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QSize>

// Landscapes that look enough like photographs to browse, print and show: a sky, a sun, three
// mountain ridges and a lake that mirrors them. Everything scales with the picture.
struct ScenePalette {
  QColor skyTop, skyMiddle, skyHorizon;
  QColor sunCore, sunGlow;
  QPointF sun;  // relative to the picture (0 … 1)
  QColor farRidge, middleRidge, nearRidge;
  QColor waterShade;
  double phase = 0;  // shifts the ridges so that scenes differ
};

ScenePalette DuskPalette();
ScenePalette NoonPalette();
ScenePalette NightPalette();
ScenePalette ForestPalette();

QImage PaintLandscape(QSize size, const ScenePalette& palette);
