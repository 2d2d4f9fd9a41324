#pragma once

// Qt's TIFF reader drops the alpha channel of grey + alpha pictures; libtiff's RGBA interface
// keeps it. Used for those pictures only.

#include <QImage>
#include <QString>

// Whether page `page` is a grey picture with an alpha channel.
bool IsGreyAlphaTiff(const QString& path, int page);
// Page `page` as premultiplied ARGB32; a null image when it cannot be decoded.
QImage ReadGreyAlphaTiff(const QString& path, int page);
