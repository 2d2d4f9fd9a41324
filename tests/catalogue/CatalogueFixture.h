#pragma once

#include "app/AppSettings.h"
#include "catalogue/CatalogueContext.h"
#include "catalogue/ThumbChain.h"
#include "tests/support/ItemNamed.h"
#include "tests/support/TestEnvironment.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

// Readable failure messages for names and paths.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// The application state the lists read, owned by the test so it can change it between steps,
// and a private folder for the files the items stand for.
class CatalogueTest : public ::testing::Test {
 protected:
  CatalogueTest() : folder_(testenv::MakeTempDir("catalogue")) {}

  CatalogueContext Context() { return {&settings_, &viewMode_, &workDir_, &gridColumns_}; }

  // A file of `size` bytes in the test folder; its path.
  QString MakeFile(const QString& name, qint64 size = 0) {
    const QString path = folder_ + "/" + name;
    testenv::WriteTextFile(path, QByteArray(size, 'x'));
    return path;
  }

  QStringList MakeFiles(const QStringList& names) {
    QStringList paths;
    for (const QString& name : names) paths << MakeFile(name);
    return paths;
  }

  // The file names of every item of the chain, hidden ones too, in chain order.
  static QStringList Names(const CThumbChain& chain) {
    QStringList names;
    for (const CThumbItem* item = chain.Head(); item; item = item->next) names << item->fileName;
    return names;
  }

  // The file names of the items with `selected` = 1.
  static QStringList SelectedNames(const CThumbChain& chain) {
    QStringList names;
    for (const CThumbItem* item = chain.Head(); item; item = item->next) {
      if (item->selected == 1) names << item->fileName;
    }
    return names;
  }

  AppSettings settings_;
  int viewMode_ = kFolderMode;
  QString workDir_ = testenv::MakeTempDir("work");
  int gridColumns_ = 3;
  QString folder_;
};
