#pragma once

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdio>
#include <unistd.h>

// A work folder as a user's machine may leave it: plain, hidden and read-only copies, the
// hand-off file, a name that is no valid text, a sub-folder with files, and links to a file
// and a folder outside it (and one that points nowhere). The outside file is read-only, so a
// deletion that followed the link would show in its permissions.
struct WorkFolderFixture {
  QString root = testenv::MakeTempDir("workfolder");
  QString work = root + "/Temp";
  QString outsideFile = root + "/outside.jpg";
  QString outsideFolder = root + "/outside";

  WorkFolderFixture() {
    testenv::WriteTextFile(work + "/copy.jpg", QByteArray(3000, 'a'));
    testenv::WriteTextFile(work + "/.hidden.tif", QByteArray(100, 'b'));
    testenv::WriteTextFile(work + "/readonly.jpg", "c");
    QFile::setPermissions(work + "/readonly.jpg", QFile::ReadOwner);
    testenv::WriteTextFile(work + "/QV_CoopRation.txt", "list");
    testenv::WriteTextFile(work + "/sub/kept.jpg", "d");
    testenv::WriteTextFile(work + "/sub/.kept", "e");
    if (FILE* file = ::fopen(NotText().constData(), "w")) ::fclose(file);
    testenv::WriteTextFile(outsideFile, "outside");
    QFile::setPermissions(outsideFile, QFile::ReadOwner);
    testenv::WriteTextFile(outsideFolder + "/inside.jpg", "inside");
    QFile::link(outsideFile, work + "/link-to-file.jpg");
    QFile::link(outsideFolder, work + "/link-to-folder");
    QFile::link(root + "/nowhere", work + "/dangling.jpg");
  }

  // The toolkit cannot name this file to remove it with the test's folder.
  ~WorkFolderFixture() { ::unlink(NotText().constData()); }
  QByteArray NotText() const { return QFile::encodeName(work) + "/bad\xff\xfe.jpg"; }

  // Every entry of the work folder and of its sub-folder, hidden ones included.
  QStringList Entries() const {
    const auto filters = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    QStringList names = QDir(work).entryList(filters, QDir::Name);
    for (const QString& name : QDir(work + "/sub").entryList(filters, QDir::Name)) names << "sub/" + name;
    return names;
  }

  static constexpr int kFilesToDelete = 8;  // the top-level entries that are not folders
};
