#include "catalogue/CaseBlindPathIndex.h"
#include "catalogue/ThumbItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

namespace {

// Paths that differ only in letter case, as QString's case-insensitive comparison sees it,
// beside some it tells apart: simple case folding (final sigma, the Kelvin sign, capital sharp
// s), a letter outside the basic plane, a dotted capital I that folds to nothing, lone
// surrogates and an empty path.
const QStringList kPaths = {
    "/p/a.jpg",
    "/p/A.JPG",
    "/p/a.jpe",
    QString::fromUtf8("/p/\u03A3\u03C3.jpg"),  // capital and small sigma
    QString::fromUtf8("/p/\u03C3\u03C2.jpg"),  // small and final sigma
    QString::fromUtf8("/p/\u212A.kd2"),        // Kelvin sign
    "/p/k.kd2",
    QString::fromUtf8("/p/stra\u00DFe.tif"),
    QString::fromUtf8("/p/STRA\u1E9EE.TIF"),
    "/p/strasse.tif",
    QString::fromUcs4(U"/p/\U00010400.jpg"),  // Deseret capital long i
    QString::fromUcs4(U"/p/\U00010428.jpg"),  // its small letter
    QString::fromUtf8("/p/\u0130.jpg"),
    "/p/i.jpg",
    QString::fromUtf16(u"/p/\xD801.jpg"),
    QString::fromUtf16(u"/p/\xDC00.jpg"),
    "",
};

bool SameButForCase(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

TEST(CaseBlindPathIndex, PathsTheComparisonFindsEqualHashAlike) {
  for (const QString& a : kPaths) {
    for (const QString& b : kPaths) {
      if (!SameButForCase(a, b)) continue;
      EXPECT_EQ(CaseBlindHash(a), CaseBlindHash(b)) << a.toStdString() << " " << b.toStdString();
    }
  }
}

TEST(CaseBlindPathIndex, FindsExactlyTheItemsTheComparisonFindsAndForgetsRemovedOnes) {
  std::deque<CThumbItem> items(kPaths.size());
  CaseBlindPathIndex index;
  for (qsizetype i = 0; i < kPaths.size(); ++i) {
    items[size_t(i)].path = kPaths[i];
    index.Add(items[size_t(i)]);
  }
  const auto expectFinds = [&](const std::vector<const CThumbItem*>& removed) {
    for (const QString& path : kPaths) {
      std::vector<CThumbItem*> expected;
      for (CThumbItem& item : items) {
        const bool gone = std::find(removed.begin(), removed.end(), &item) != removed.end();
        if (!gone && SameButForCase(item.path, path)) expected.push_back(&item);
      }
      std::vector<CThumbItem*> found = index.Find(path);
      std::sort(expected.begin(), expected.end());
      std::sort(found.begin(), found.end());
      EXPECT_EQ(found, expected) << path.toStdString();
    }
  };
  expectFinds({});

  // Of two items with the same path but for case, removing one leaves the other.
  index.Remove(items[1]);
  index.Remove(items[4]);
  expectFinds({&items[1], &items[4]});
}

}  // namespace
