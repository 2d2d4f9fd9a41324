#pragma once

// A TIFF page read at the size a screen or a thumbnail needs, for either engine: from its
// smallest reduced-resolution level that still covers the target when the file has levels,
// else from the page itself, reduced while it streams, so the memory stays small whatever the
// picture's size. Within the decode budget; transparent parts laid over white.

#include <QImage>
#include <QSize>
#include <QString>

// Page `page` (from 0) as RGB32 at least `atLeast` large where the picture is, keeping its
// proportions (at most about twice as large); a null image when it cannot be read or is past
// the decode budget.
QImage ReadTiffForSize(const QString& path, int page, QSize atLeast);
