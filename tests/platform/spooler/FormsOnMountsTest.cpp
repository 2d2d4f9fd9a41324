// The driver's forms file on a disk that is full, mounted in a private namespace; run elsewhere
// this is skipped, saying why.

#include "platform/spooler/FormDatabase.h"

#include "tests/support/PrivateMounts.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Stores one form on a small tmpfs, fills the disk, then checks that a refused add and remove
// change neither the file's bytes nor the listed forms.
TEST(FormsOnMounts, AChangeTheFullDiskRefusesFailsAndKeepsTheFormsThereWere) {
  if (!privatemounts::Allowed()) GTEST_SKIP() << privatemounts::kSkipReason;
  FormDatabase forms("Zarno_Full_Disk");
  const QString folder = QFileInfo(forms.FilePath()).path();
  ASSERT_TRUE(QDir().mkpath(folder));
  // Mounted before the first Add, since a later mount would hide the forms file already written in
  // this folder.
  ASSERT_EQ(privatemounts::MountTmpfs(folder, 64), "");
  ASSERT_TRUE(forms.Add("Poster 00", 6000, 9000));
  ASSERT_TRUE(privatemounts::FillUp(folder + "/filler"));
  const QByteArray before = testenv::ReadTextFile(forms.FilePath());

  EXPECT_FALSE(forms.Add("Poster 01", 3000, 4000));
  EXPECT_FALSE(forms.Remove("Poster 00"));
  EXPECT_EQ(testenv::ReadTextFile(forms.FilePath()), before);
  ASSERT_EQ(forms.Forms().size(), 1u);
  EXPECT_EQ(forms.Forms()[0].name, "Poster 00");
  // Hidden entries count too, so a partly written temporary file left behind, even a dot file,
  // breaks the comparison below.
  const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  EXPECT_EQ(entries, QStringList({"filler", QFileInfo(forms.FilePath()).fileName()}));
  privatemounts::Unmount(folder);
}

}  // namespace
