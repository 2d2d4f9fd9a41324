#pragma once

// The small picture a camera stores beside the main one in the file's Exif data, as GDI+ hands it
// out for thumbnails.

#include <QByteArray>
#include <QImage>

// The embedded thumbnail's bytes (GpBitmap::ExifThumbnail) decoded, in the stored layout of the
// file (unturned). Null when there are none, or they are not a picture of thumbnail size.
QImage DecodeEmbeddedThumbnail(QByteArray jpeg);
