// Paints the program's icon for the desktop's icon theme, from one drawing:
//   pictavo_iconart <output dir> <icon name>
// writes <dir>/hicolor/<n>x<n>/apps/<name>.png for each size of the theme and the same drawing
// as <dir>/hicolor/scalable/apps/<name>.svg.
#include "platform/base/FileRenaming.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <QFile>

#include <cstdio>
#include <vector>

namespace {

// The drawing is laid out on a 256-unit square.
constexpr double kCanvas = 256;
constexpr int kSizes[] = {16, 32, 48, 128, 256};

// A filled shape: a rounded rectangle (radius 0 for a plain one), a circle or a polygon.
struct Shape {
  enum class Kind { Rectangle, Circle, Polygon } kind;
  QColor colour;
  QRectF box;  // the rectangle, or the circle's bounding square
  double radius = 0;
  QPolygonF points;
};

// A print on a tile: an evening landscape with its sun and a caption line below it.
std::vector<Shape> Drawing() {
  using K = Shape::Kind;
  return {
      {K::Rectangle, QColor("#2e5e8c"), {16, 16, 224, 224}, 44, {}},
      {K::Rectangle, QColor("#fafaf7"), {40, 40, 176, 176}, 10, {}},
      {K::Rectangle, QColor("#f2a65a"), {56, 56, 144, 112}, 0, {}},
      {K::Circle, QColor("#ffe08a"), {146, 72, 40, 40}, 0, {}},
      {K::Polygon, QColor("#3d4f6b"), {}, 0, QPolygonF({{56, 168}, {104, 100}, {134, 138}, {160, 112}, {200, 160}, {200, 168}})},
      {K::Rectangle, QColor("#c3c9d3"), {56, 184, 96, 12}, 6, {}},
  };
}

QImage Painted(int size) {
  QImage picture(size, size, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(size / kCanvas, size / kCanvas);
  painter.setPen(Qt::NoPen);
  for (const Shape& shape : Drawing()) {
    painter.setBrush(shape.colour);
    switch (shape.kind) {
      case Shape::Kind::Rectangle: painter.drawRoundedRect(shape.box, shape.radius, shape.radius); break;
      case Shape::Kind::Circle: painter.drawEllipse(shape.box); break;
      case Shape::Kind::Polygon: painter.drawPolygon(shape.points); break;
    }
  }
  return picture;
}

QString SvgElement(const Shape& shape) {
  const QString fill = shape.colour.name();
  switch (shape.kind) {
    case Shape::Kind::Rectangle:
      return QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"%6\"/>")
          .arg(shape.box.x()).arg(shape.box.y()).arg(shape.box.width()).arg(shape.box.height()).arg(shape.radius).arg(fill);
    case Shape::Kind::Circle:
      return QStringLiteral("<circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\"/>")
          .arg(shape.box.center().x()).arg(shape.box.center().y()).arg(shape.box.width() / 2).arg(fill);
    case Shape::Kind::Polygon: {
      QStringList points;
      for (const QPointF& point : shape.points) points << QStringLiteral("%1,%2").arg(point.x()).arg(point.y());
      return QStringLiteral("<polygon points=\"%1\" fill=\"%2\"/>").arg(points.join(' '), fill);
    }
  }
  return {};
}

QByteArray Svg() {
  QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" viewBox=\"0 0 %1 %1\">\n")
                    .arg(kCanvas);
  for (const Shape& shape : Drawing()) svg += "  " + SvgElement(shape) + "\n";
  svg += "</svg>\n";
  return svg.toUtf8();
}

// Writes only on change, so that an unchanged icon keeps its time stamp.
bool WriteIfChanged(const QString& path, const QByteArray& content) {
  QFile existing(path);
  if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content) return true;
  QDir().mkpath(QFileInfo(path).path());
  return file_renaming::ReplaceFileWith(path, content) == 0;
}

QByteArray Png(const QImage& picture) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: pictavo_iconart <output dir> <icon name>\n");
    return 2;
  }
  const QString theme = QString::fromLocal8Bit(argv[1]) + "/hicolor";
  const QString name = QString::fromLocal8Bit(argv[2]);
  bool written = WriteIfChanged(QStringLiteral("%1/scalable/apps/%2.svg").arg(theme, name), Svg());
  for (int size : kSizes) {
    const QString path = QStringLiteral("%1/%2x%2/apps/%3.png").arg(theme).arg(size).arg(name);
    written = WriteIfChanged(path, Png(Painted(size))) && written;
  }
  return written ? 0 : 1;
}
