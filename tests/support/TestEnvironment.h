#pragma once

#include <QString>

#include <vector>

namespace testenv {

// A private home for the whole test process: HOME, the XDG folders and the registry stand-in
// point below it, so no test reads or writes the developer's own settings.
QString Root();

// A fresh, empty folder below Root() for one test.
QString MakeTempDir(const QString& hint);

// Writes a text file (UTF-8), creating its folder.
void WriteTextFile(const QString& path, const QByteArray& content);
QByteArray ReadTextFile(const QString& path);

// Files a reader must not trust: a FIFO (opening it for reading waits for a writer), and a text
// padded with a hole to `size` bytes (huge to read, no room taken on disk). False on failure.
bool MakeFifo(const QString& path);
bool WriteSparseFile(const QString& path, const QByteArray& content, qint64 size);
// A Unix socket bound at `path` (left behind when its descriptor closes); false on failure.
bool MakeUnixSocket(const QString& path);

// Entries a reader must refuse at once, made in `folder` and named "<kind><suffix>" (".jpg",
// ".desktop", ...): a FIFO (no writer ever opens it, so a blocking open would hang), a Unix
// socket, a folder, a link to a character device (/dev/null), a link to the FIFO; and the
// device itself, /dev/null. Empty when one cannot be made.
struct NonRegularFile {
  QString kind;
  QString path;
};
std::vector<NonRegularFile> MakeNonRegularFiles(const QString& folder, const QString& suffix);

// The build folder (for built tools and libraries): $PICTAVO_TEST_BIN, else the folder above
// the test program's own.
QString BuildDir();

}  // namespace testenv
