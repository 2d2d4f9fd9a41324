/*
 * Builds widgets, pixmaps, icons and cursors from the bytes a resource library returns by number.
 * Forms pass a layout check before QUiLoader builds them; pictures are decoded from memory, and
 * one that is missing or unreadable gives a null pixmap or icon, or the default cursor.
 */
#include "platform/resources/ResourceWidgets.h"

#include "platform/resources/FormLayouts.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ScaledBitmap.h"

#include <QBitmap>
#include <QBuffer>
#include <QRegularExpression>
#include <QUiLoader>
#include <QWidget>

QWidget* CreateFromDialogTemplate(const ResourceLibrary& library, int id, QWidget* parent) {
  return CreateFromForm(library.DialogTemplate(static_cast<uint32_t>(id)), parent);
}

QWidget* CreateFromForm(QByteArray form, QWidget* parent) {
  if (form.isEmpty() || !EachWidgetHasAtMostOneLayout(form)) return nullptr;
  // QBuffer refers to the array instead of copying it, so it reads this function's own parameter,
  // which outlives the load.
  QBuffer buffer(&form);
  buffer.open(QIODevice::ReadOnly);
  QUiLoader loader;
  return loader.load(&buffer, parent);
}

QString ControlObjectName(int controlId) { return QStringLiteral("id_%1").arg(controlId); }

QWidget* FindControl(const QWidget* root, int controlId) {
  // The search covers children at any depth but not the root itself.
  return root ? root->findChild<QWidget*>(ControlObjectName(controlId)) : nullptr;
}

QPixmap LoadResourceBitmap(const ResourceLibrary& library, int id) {
  QPixmap pixmap;
  pixmap.loadFromData(library.Bitmap(static_cast<uint32_t>(id)));
  return pixmap;
}

QPixmap LoadMaskedBitmap(const ResourceLibrary& library, int id, QColor maskColour) {
  return ScaledBitmap::LoadMaskedSingle(library, id, maskColour);
}

QIcon LoadResourceIcon(const ResourceLibrary& library, int id) {
  QPixmap pixmap;
  pixmap.loadFromData(library.Icon(static_cast<uint32_t>(id)));
  return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

namespace {
// The XPM values line: "<width> <height> <colours> <chars per pixel> [<hot x> <hot y>]".
QPoint XpmHotSpot(const QByteArray& data) {
  // The last two of six numbers are the hot spot: "16 16 2 1 5 7" gives (5, 7). With only four
  // numbers nothing matches, and QCursor takes (-1, -1) as the centre.
  static const QRegularExpression values(R"re("\s*\d+\s+\d+\s+\d+\s+\d+\s+(\d+)\s+(\d+)\s*")re");
  const QRegularExpressionMatch match = values.match(QString::fromLatin1(data.left(512)));
  return match.hasMatch() ? QPoint(match.captured(1).toInt(), match.captured(2).toInt()) : QPoint(-1, -1);
}
}  // namespace

QCursor LoadResourceCursor(const ResourceLibrary& library, int id) {
  const QByteArray data = library.Cursor(static_cast<uint32_t>(id));
  QPixmap pixmap;
  if (!pixmap.loadFromData(data)) return QCursor();
  const QPoint hot = XpmHotSpot(data);
  return QCursor(pixmap, hot.x(), hot.y());
}
