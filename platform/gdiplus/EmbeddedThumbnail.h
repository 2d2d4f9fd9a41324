#pragma once

// The small picture a camera stores beside the main one in the file's Exif data, as GDI+ hands it
// out for thumbnails.

#include <QImage>
#include <QString>

// The embedded thumbnail decoded, in the stored layout of the file (unturned). Null when the file
// has none, or it is not a picture of thumbnail size.
QImage ReadEmbeddedThumbnail(const QString& path);
