#pragma once

#include <QMimeData>
#include <QString>

// The text a drag out of the thumbnail grid carries. Drop targets act on the selection, not on
// this text; it only tells the grid's drag from text dragged out of another program.
inline const QString kGridDragToken = QStringLiteral("TEST");

inline bool IsGridDragToken(const QMimeData* data) {
  return data && data->hasText() && data->text() == kGridDragToken;
}
