#include "tests/install/InstalledProgram.h"
#include "app/Version.h"
#include "tests/support/ProgramRun.h"
#include "tools/fixtures/Fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kDesktopId = QStringLiteral(PICTAVO_DESKTOP_ID);
const QStringList kLanguageCodes = {"411", "409", "40C", "410", "407", "40A", "412", "804", "419"};

// Every regular file and link below `folder`.
QStringList FilesBelow(const QString& folder) {
  QStringList files;
  QDirIterator it(folder, QDir::Files | QDir::System | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  files.sort();
  return files;
}

// The build installed into a private prefix (mkdtemp, mode 0700) whose name holds a space and
// letters beyond ASCII, as a user's folder may.
class InstalledTree : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(root_.isValid());
    prefix_ = root_.path() + "/Programme für Fotos";
    ASSERT_TRUE(installed::Install(prefix_, &manifest_));
  }
  QString Path(const QString& relative) const { return prefix_ + "/" + relative; }
  QString Program() const { return Path("bin/pictavo"); }
  // A fresh user home, and a working folder away from the prefix.
  QString NewHome(const QString& name) const {
    const QString home = root_.path() + "/" + name;
    QDir().mkpath(home + "/elsewhere");
    return home;
  }

  QTemporaryDir root_;
  QString prefix_;
  QStringList manifest_;
};

TEST_F(InstalledTree, HoldsTheProgramItsLibrariesAndDataAndNothingOfTheTests) {
  QStringList expected = {"bin/pictavo", "lib/pictavo/libzrpdsdk.so", "share/pictavo/webinfo/index.409.html",
                          "share/ppd/zarno/zarno-px4400.ppd", "share/ppd/zarno/zarno-px2400.ppd",
                          "share/applications/" + kDesktopId + ".desktop", "share/metainfo/" + kDesktopId + ".metainfo.xml",
                          "share/mime/packages/" + kDesktopId + ".xml", "share/man/man1/pictavo.1.gz",
                          "share/doc/pictavo/copyright"};
  for (const QString& code : kLanguageCodes)
    expected << "lib/pictavo/Vardeno" + code + ".so" << "share/pictavo/Vardeno" + code + ".html";
  for (const QString& file : expected) EXPECT_TRUE(QFile::exists(Path(file))) << file.toStdString();

  // One program, and nothing built for tests, benchmarks or developers.
  EXPECT_EQ(QDir(Path("bin")).entryList(QDir::Files), QStringList{"pictavo"});
  EXPECT_FALSE(QFile::exists(Path("share/ppd/zarno/brenlow-b24.ppd")));
  for (const QString& file : manifest_) {
    const QString name = QFileInfo(file).fileName();
    EXPECT_FALSE(name.startsWith("test_") || name.contains("bench") || name.contains("fixture") || name.endsWith(".a"))
        << file.toStdString();
  }
}

TEST_F(InstalledTree, ManifestNamesEveryFileSoRemovingItsFilesLeavesNone) {
  QStringList listed = manifest_;
  listed.sort();
  ASSERT_EQ(FilesBelow(prefix_), listed);
  for (const QString& file : manifest_) ASSERT_TRUE(QFile::remove(file)) << file.toStdString();
  EXPECT_TRUE(FilesBelow(prefix_).isEmpty());
}

// Installing over an older installation: changed and missing files are replaced, and files the
// older one left in the program's own folders go; other programs' files in shared folders stay.
TEST_F(InstalledTree, SecondInstallationReplacesFilesAndLeavesNoStaleOnes) {
  QFile::remove(Path("share/pictavo/Vardeno409.html"));
  QFile::resize(Path("lib/pictavo/Vardeno409.so"), 10);
  const QStringList stale = {"lib/pictavo/Vardeno999.so", "share/pictavo/webinfo/PX-9000.409.html"};
  // The maker's driver installation may add PPDs beside ours.
  const QStringList others = {"bin/another-program", "share/applications/another.desktop",
                              "share/ppd/zarno/zarno-px9000.ppd"};
  for (const QString& file : stale + others) {
    QFile planted(Path(file));
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly)) << file.toStdString();
  }

  QStringList again;
  ASSERT_TRUE(installed::Install(prefix_, &again));
  EXPECT_EQ(again, manifest_);
  for (const QString& file : stale) EXPECT_FALSE(QFile::exists(Path(file))) << file.toStdString();
  for (const QString& file : others) EXPECT_TRUE(QFile::exists(Path(file))) << file.toStdString();
  EXPECT_EQ(FilesBelow(prefix_).size(), manifest_.size() + others.size());
  EXPECT_TRUE(QFile::exists(Path("share/pictavo/Vardeno409.html")));
  EXPECT_GT(QFileInfo(Path("lib/pictavo/Vardeno409.so")).size(), 10);
}

// The program reaches its main window (which, closing, writes the settings file) from any
// working folder, in the session's language: the resource library, the driver library and the
// data are found relative to the program.
TEST_F(InstalledTree, ProgramReachesItsMainWindowFromAnotherFolder) {
  for (const QString& locale : QStringList{"C.UTF-8", "ja_JP.UTF-8", "de_DE.UTF-8"}) {
    SCOPED_TRACE(locale.toStdString());
    const QString home = NewHome("home-" + locale);
    const testenv::ProgramRun run =
        testenv::StartAndEnd(Program(), {}, home + "/elsewhere", installed::UserEnvironment(home, locale));
    ASSERT_TRUE(run.started);
    EXPECT_TRUE(run.endedNormally);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(QFile::exists(installed::SettingsFile(home)));
  }
}

// Without its resource library the program stops at the plain start-up message: it waits for
// the user there instead of crashing or ending without a word, and never shows its window.
TEST_F(InstalledTree, MissingResourceLibraryStopsAtTheStartupMessage) {
  ASSERT_TRUE(QFile::remove(Path("lib/pictavo/Vardeno409.so")));
  const QString home = NewHome("home-no-resources");
  const testenv::ProgramRun run =
      testenv::StartAndEnd(Program(), {}, home + "/elsewhere", installed::UserEnvironment(home, "C.UTF-8"), 2000);
  ASSERT_TRUE(run.started);
  EXPECT_TRUE(run.stillRunning);
  EXPECT_TRUE(run.endedNormally);
  EXPECT_FALSE(QFile::exists(installed::SettingsFile(home)));
}

TEST_F(InstalledTree, DesktopEntryAndMetainfoPassTheirValidators) {
  const QString entry = Path("share/applications/" + kDesktopId + ".desktop");
  const installed::ToolResult desktop = installed::RunTool("desktop-file-validate", {entry});
  EXPECT_TRUE(desktop.finished && desktop.exitCode == 0 && desktop.output.trimmed().isEmpty())
      << desktop.output.toStdString();
  const installed::ToolResult metainfo =
      installed::RunTool("appstreamcli", {"validate", "--no-net", Path("share/metainfo/" + kDesktopId + ".metainfo.xml")});
  EXPECT_TRUE(metainfo.finished && metainfo.exitCode == 0) << metainfo.output.toStdString();

  // The texts come from the resource libraries, one line per language.
  QFile file(entry);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(text.contains("\nGenericName[ja]=画像ブラウザー・印刷プログラム\n"));
  EXPECT_TRUE(text.contains("\nComment[de]=Bildbrowser und Druckprogramm für Zarno-Großformat-Fotodrucker.\n"));
  EXPECT_EQ(text.count("\nGenericName"), kLanguageCodes.size());
  EXPECT_TRUE(text.contains("\nIcon=" + kDesktopId + "\n"));
}

// The package's change log, manual page and metainfo give the version the program was built as.
TEST_F(InstalledTree, PackageFilesGiveTheProgramsVersion) {
  const QString version = QString::fromLatin1(kPictavoVersion);
  const installed::ToolResult changelog = installed::RunTool("gzip", {"-dc", Path("share/doc/pictavo/changelog.gz")});
  ASSERT_TRUE(changelog.finished && changelog.exitCode == 0) << changelog.output.toStdString();
  EXPECT_TRUE(changelog.output.startsWith("pictavo (" + version + ") ")) << changelog.output.toStdString();
  const installed::ToolResult manual = installed::RunTool("gzip", {"-dc", Path("share/man/man1/pictavo.1.gz")});
  ASSERT_TRUE(manual.finished && manual.exitCode == 0) << manual.output.toStdString();
  EXPECT_TRUE(manual.output.section('\n', 0, 0).contains("\"Pictavo " + version + "\"")) << manual.output.toStdString();
  QFile metainfo(Path("share/metainfo/" + kDesktopId + ".metainfo.xml"));
  ASSERT_TRUE(metainfo.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(metainfo.readAll()).contains("<release version=\"" + version + "\""));
}

TEST_F(InstalledTree, RawFilesGetThePackagesTypesAndTiffKeepsItsOwn) {
  const QString mime = Path("share/mime");
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_DATA_DIRS", Path("share") + ":/usr/share");
  environment.insert("XDG_DATA_HOME", root_.path() + "/no-user-data");
  const installed::ToolResult update = installed::RunTool("update-mime-database", {mime}, environment);
  ASSERT_TRUE(update.finished && update.exitCode == 0) << update.output.toStdString();

  const QImage scene(64, 48, QImage::Format_RGB32);
  const QList<QPair<QString, QString>> cases = {
      {"camera.kdr", "image/x-kdr"}, {"CAMERA.KD2", "image/x-kd2"}, {"camera.tif", "image/tiff"}};
  for (const auto& [name, type] : cases) {
    const QString file = root_.path() + "/" + name;
    ASSERT_TRUE(fixtures::WriteRaw(file, scene));
    const installed::ToolResult info =
        installed::RunTool("gio", {"info", "--attributes=standard::content-type", file}, environment);
    EXPECT_TRUE(info.output.contains("standard::content-type: " + type + "\n")) << name.toStdString() << ": "
                                                                                 << info.output.toStdString();
  }
}

// Every size of the theme from one drawing, and Qt's theme lookup (the window icon's) finds it.
TEST_F(InstalledTree, IconThemeHoldsEverySizeAndQtFindsTheIcon) {
  for (int size : {16, 32, 48, 128, 256}) {
    const QImage icon(Path(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kDesktopId)));
    EXPECT_EQ(icon.size(), QSize(size, size));
  }
  QFile svg(Path("share/icons/hicolor/scalable/apps/" + kDesktopId + ".svg"));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  EXPECT_TRUE(svg.readAll().contains("<svg"));

  // The theme's description (index.theme) comes from the system's hicolor theme.
  QIcon::setThemeSearchPaths({Path("share/icons"), "/usr/share/icons"});
  QIcon::setThemeName("hicolor");
  const QIcon icon = QIcon::fromTheme(kDesktopId);
  EXPECT_FALSE(icon.isNull());
  EXPECT_EQ(icon.pixmap(48, 48).size(), QSize(48, 48));
}

}  // namespace
