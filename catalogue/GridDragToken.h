#pragma once

#include <QMimeData>
#include <QString>

// A drag out of the thumbnail grid carries the selected pictures as files, for file managers,
// editors and mail, and this format of the program's own. The program's drop targets act on the
// selection, not on the files; the format tells the grid's drag from files dragged out of
// another program. It is a format no other program reads, so none pastes it as text.
inline const QString kGridDragFormat = QStringLiteral("application/x-pictavo-grid-drag");

inline void MarkAsGridDrag(QMimeData& data) { data.setData(kGridDragFormat, QByteArrayLiteral("TEST")); }

inline bool IsGridDragToken(const QMimeData* data) { return data && data->hasFormat(kGridDragFormat); }
