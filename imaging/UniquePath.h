#pragma once

#include <QString>

// A path that does not exist yet (no file, folder or link, dangling or not, under that name):
// `path`'s folder and base name (its file name up to the last dot) with "." + `extension`
// (without its dot; empty keeps the file name's own extension, none when it has no dot), tried
// bare, then with "(2)", "(3)", ... before the extension. So a/IMG_1.JPG with "jpg" gives
// a/IMG_1.jpg, else a/IMG_1(2).jpg, and so on.
QString MakeUniquePath(const QString& path, const QString& extension);
