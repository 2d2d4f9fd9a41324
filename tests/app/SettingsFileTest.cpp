/*
 * Puts text through ReadSettingsFile and WriteSettingsFile and checks both directions: what a
 * given text reads as, and which bytes a given record writes. Most tests go through small helpers
 * that create a file in a temporary folder and return either its path or the record read from it,
 * so a value can be followed from text to record, back to text and to record again. The cases
 * cover defaults, missing or damaged input, length limits, and values that would break the
 * one-line-per-key format. No state is shared between the tests.
 */
#include "app/SettingsFile.h"

#include "app/FileUtils.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Returns the path and not the content, so that a test can read the file, write over the same path
// and look at its bytes afterwards.
QString SettingsWith(const QByteArray& content) {
  const QString path = testenv::MakeTempDir("settings") + "/Vardeno.ini";
  testenv::WriteTextFile(path, content);
  return path;
}

// The record is reset before the read, so what a test sees comes from the file or from the reset
// values. A failed read is reported with EXPECT, because the ASSERT macros cannot be used in a
// function that returns a value; the test then goes on with whatever the record holds.
AppSettings Read(const QString& path) {
  AppSettings settings;
  ResetSettings(&settings);
  EXPECT_TRUE(ReadSettingsFile(path, &settings));
  return settings;
}

// A failed write is reported here and the path still returned, so the caller's own comparison
// shows what reached the disk.
QString WriteSettingsFileTo(const AppSettings& settings) {
  const QString path = testenv::MakeTempDir("written") + "/Vardeno.ini";
  EXPECT_TRUE(WriteSettingsFile(path, settings));
  return path;
}

// The raw bytes, for tests about key order and spelling that a read-back through the parser would
// hide.
QByteArray WriteAndLoad(const AppSettings& settings) { return testenv::ReadTextFile(WriteSettingsFileTo(settings)); }

// The launcher name set beforehand has to survive, so applying the defaults to a record is not the
// same as clearing it. A null record is answered with false.
TEST(SettingsFile, DefaultsOfAFirstRun) {
  AppSettings settings;
  settings.launcherNames = {"Kept"};
  ASSERT_TRUE(ApplyDefaultSettings(&settings));
  const QString documents = GetSpecialFolderPath(CSIDL_PERSONAL);
  EXPECT_FALSE(documents.isEmpty());
  EXPECT_EQ(settings.startRule, 0);
  EXPECT_EQ(settings.lastFolder, documents);
  EXPECT_EQ(settings.fixedFolder, documents);
  EXPECT_EQ(settings.lastTreePath, documents);
  EXPECT_EQ(settings.mainWindow.rect, (RECT{150, 150, 1100, 800}));
  EXPECT_EQ(settings.preview.rect, (RECT{161, 235, 1139, 994}));
  EXPECT_GT(settings.mainWindow.screenWidth, 0);
  EXPECT_EQ(settings.thumbnailSize, 0);
  EXPECT_EQ(settings.sortOrder, 0);
  // All six bits are set when no type is hidden; the next test shows that the lowest one belongs
  // to JPEG.
  EXPECT_EQ(FileTypeMask(settings), 0x3Fu);
  EXPECT_EQ(settings.zoom, 100);
  EXPECT_EQ(settings.fit, 1);
  EXPECT_EQ(settings.launcherNames, QStringList{"Kept"});
  EXPECT_FALSE(ApplyDefaultSettings(nullptr));
}

// Unlike the other numbers, these flags turn to 1 when there is nothing usable: KD2 is missing,
// TIFF is empty and KDR is -1, and all three read as 1. Only the explicit JPEG=0 hides its type,
// which takes bit 0 from 0x3F and leaves 0x3E.
TEST(SettingsFile, FileTypeFlagsShowTheirTypeWhenMissingOrMinusOne) {
  const AppSettings settings = Read(SettingsWith("[ENVINFO]\nJPEG=0\nKDR=-1\nTIFF=\n"));
  EXPECT_EQ(settings.showJpeg, 0);
  EXPECT_EQ(settings.showKdr, 1);
  EXPECT_EQ(settings.showKd2, 1);
  EXPECT_EQ(settings.showTiff, 1);
  EXPECT_EQ(FileTypeMask(settings), 0x3Eu);
}

// Reading a file does not fill its gaps with the first-run defaults: zoom comes back as 0, not
// 100, and the folder as empty text, not the documents folder.
TEST(SettingsFile, MissingKeysReadAsZero) {
  const AppSettings settings = Read(SettingsWith("[ENVINFO]\nMODE=1\n"));
  EXPECT_EQ(settings.startRule, 1);
  EXPECT_TRUE(settings.lastFolder.isEmpty());
  EXPECT_EQ(settings.mainWindow, WindowPlacementRecord{});
  EXPECT_EQ(settings.zoom, 0);
  EXPECT_EQ(settings.fit, 0);
}

// VIEWFIT=2 is not kept as 2: it becomes 0 on reading and is written back as 0. Each expected text
// spans two keys, so it also fixes that VIEWFIT directly follows ZOOM.
TEST(SettingsFile, FitIsOneOnlyForOneAndZoomRoundTrips) {
  AppSettings settings = Read(SettingsWith("[PREVINFO]\nZOOM=150\nVIEWFIT=2\n"));
  EXPECT_EQ(settings.zoom, 150);
  EXPECT_EQ(settings.fit, 0);
  EXPECT_TRUE(WriteAndLoad(settings).contains("ZOOM=150\nVIEWFIT=0\n"));

  settings = Read(SettingsWith("[PREVINFO]\nZOOM=150\nVIEWFIT=1\n"));
  EXPECT_TRUE(WriteAndLoad(settings).contains("ZOOM=150\nVIEWFIT=1\n"));
}

TEST(SettingsFile, LauncherListsStopAtAGapAndHoldTenEntries) {
  // APPNAME3 is missing, so D under APPNAME4 is not reached. Names and paths are read as separate
  // lists: two names come back beside a single path.
  const AppSettings gap = Read(SettingsWith("[LAUNINFO]\nAPPNAME1=A\nAPPNAME2=B\nAPPNAME4=D\nAPPPATH1=/a\n"));
  EXPECT_EQ(gap.launcherNames, (QStringList{"A", "B"}));
  EXPECT_EQ(gap.launcherPaths, QStringList{"/a"});

  // One entry more than the file can hold, to see that the writer stops at ten without failing.
  AppSettings eleven;
  for (int i = 1; i <= 11; ++i) {
    eleven.launcherNames << QString("Name%1").arg(i);
    eleven.launcherPaths << QString("/bin/p%1").arg(i);
  }
  // The index is a single character counted up from '1', so after '9' comes ':', the next
  // character in ASCII. The tenth name is therefore stored under "APPNAME:".
  const QByteArray written = WriteAndLoad(eleven);
  EXPECT_TRUE(written.contains("APPNAME:=Name10\n"));
  EXPECT_TRUE(written.contains("APPPATH:=/bin/p10\n"));
  EXPECT_FALSE(written.contains("Name11"));

  const QString path = testenv::MakeTempDir("launcher") + "/Vardeno.ini";
  WriteSettingsFile(path, eleven);
  EXPECT_EQ(Read(path).launcherNames.size(), 10);

  // A hand-edited file with an eleventh entry, in the key the numbering would give it.
  QByteArray handEdited = "[LAUNINFO]\n";
  // From '1' to ';' are eleven characters: nine digits, then ':' and ';'. The reader has to stop
  // after ':', so the last name is "N:" and the entry under ';' is ignored.
  for (char key = '1'; key <= ';'; ++key)
    handEdited += QByteArray("APPNAME") + key + "=N" + key + "\nAPPPATH" + key + "=/bin/" + key + "\n";
  const AppSettings edited = Read(SettingsWith(handEdited));
  EXPECT_EQ(edited.launcherNames.size(), 10);
  EXPECT_EQ(edited.launcherPaths.size(), 10);
  EXPECT_EQ(edited.launcherNames.last(), "N:");
}

TEST(SettingsFile, WrittenFileHasExactlyTheLayoutAndDropsStaleKeys) {
  // The input has a section and keys the layout lacks, a section name in small letters, and
  // rectangle sides in another order than the writer uses.
  const QString path = SettingsWith(
      "[OLDSECTION]\nSTALE=1\n[envinfo]\nmode=0\nDIRPATH=/photos\nOBSOLETE=x\nSORTMODE=3\n"
      "[VIEWINFO]\nVIEW_LEFT=10\nVIEW_TOP=20\nVIEW_RIGHT=30\nVIEW_BOTTOM=40\nVIEW_STATUS=2\n"
      "VIEW_WIDTH=1920\nVIEW_HEIGHT=1080\n[LAUNINFO]\nAPPNAME1=Editor\nAPPPATH1=/usr/bin/editor\n");
  // The path is then overwritten with the record alone, so whatever the record has no field for is
  // lost. Missing numbers come out as 0 and missing type flags as 1.
  const AppSettings settings = Read(path);
  ASSERT_TRUE(WriteSettingsFile(path, settings));
  EXPECT_EQ(testenv::ReadTextFile(path),
            "[ENVINFO]\nMODE=0\nDIRPATH=/photos\nSPECIFIEDPATH=\nEXPLORERPATH=\nTHUMBMODE=0\nVELUMA2=0\n"
            "RAWTOJPEG=0\nSORTMODE=3\nJPEG=1\nKDR=1\nKD2=1\nTIFF=1\n"
            "[VIEWINFO]\nVIEW_TOP=20\nVIEW_BOTTOM=40\nVIEW_LEFT=10\nVIEW_RIGHT=30\nVIEW_STATUS=2\n"
            "VIEW_WIDTH=1920\nVIEW_HEIGHT=1080\nVIEW_TREEWIDTH=0\n"
            "[PREVINFO]\nZOOM=0\nVIEWFIT=0\nPREV_TOP=0\nPREV_BOTTOM=0\nPREV_LEFT=0\nPREV_RIGHT=0\n"
            "PREV_STATUS=0\nPREV_WIDTH=0\nPREV_HEIGHT=0\n"
            "[LAUNINFO]\nAPPNAME1=Editor\nAPPPATH1=/usr/bin/editor\n");
}

// With start rule 0 both the folder and its tree path are taken over. With rule 1 the folder stays
// as it was, here "/now" from the step before, and the tree path is emptied, which the written
// text shows as an empty EXPLORERPATH.
TEST(SettingsFile, ExitRemembersTheLastFolderOnlyForStartRuleZero) {
  AppSettings lastRun;
  lastRun.lastFolder = "/old";
  lastRun.lastTreePath = "old tree";
  RememberLastFolder(&lastRun, "/now", "tree/now");
  EXPECT_EQ(lastRun.lastFolder, "/now");
  EXPECT_EQ(lastRun.lastTreePath, "tree/now");

  AppSettings fixed = lastRun;
  fixed.startRule = 1;
  RememberLastFolder(&fixed, "/elsewhere", "tree/elsewhere");
  EXPECT_EQ(fixed.lastFolder, "/now");
  EXPECT_TRUE(fixed.lastTreePath.isEmpty());
  EXPECT_TRUE(WriteAndLoad(fixed).contains("DIRPATH=/now\nSPECIFIEDPATH=\nEXPLORERPATH=\n"));
}

TEST(SettingsFile, BadFilesReadByTheRulesAndWriteBackClean) {
  QByteArray garbage;
  // 31 is odd, so the sequence runs through all 256 byte values before repeating, eight times in
  // 2048 bytes. NUL, line breaks and brackets are therefore all among the garbage ahead of the
  // first real section.
  for (int i = 0; i < 2048; ++i) garbage.append(static_cast<char>((i * 31 + 7) % 256));
  const QString path = SettingsWith(garbage + "\n[ENVINFO]\nTHUMBMODE=99999999999\nDIRPATH=" +
                                    QByteArray(300, 'd') + "\nDIRPATH=/second\nSORTMODE\nKD2=\xff\xfe\n" +
                                    "[ENVINFO]\nSORTMODE=2\n");
  AppSettings settings = Read(path);
  // The first of the two DIRPATH lines wins, and its 300 characters are cut to 259 on reading.
  EXPECT_EQ(settings.lastFolder.size(), 259);
  EXPECT_EQ(settings.sortOrder, 0);  // the duplicate section is never reached
  EXPECT_EQ(settings.showKd2, 0);    // text reads as 0
  // The number does not fit 32 bits and keeps its low 32: 99999999999 becomes 1215752191.
  EXPECT_EQ(settings.thumbnailSize, static_cast<int>(99999999999LL & 0xFFFFFFFF));
  ASSERT_TRUE(WriteSettingsFile(path, settings));
  const QByteArray written = testenv::ReadTextFile(path);
  EXPECT_TRUE(written.startsWith("[ENVINFO]\nMODE=0\nDIRPATH=ddd"));
  EXPECT_EQ(Read(path).lastFolder, settings.lastFolder);
  EXPECT_FALSE(ReadSettingsFile(testenv::Root() + "/no/such/file.ini", &settings));
}

TEST(SettingsFile, HostileFolderNamesNeitherForgeKeysNorComeBackChanged) {
  // `storable` is false for names with a line break, which would spread one value over several
  // lines of the file.
  struct Case {
    QString name;
    bool storable;
  };
  const Case cases[] = {
      {"x\nJPEG=0\nSORTMODE=3", false},
      {"x\rJPEG=0\rSORTMODE=3", false},
      {"x\r\nJPEG=0\r\nSORTMODE=3", false},
      {"x\n[LAUNINFO]\nAPPPATH1=/bin/forged", false},
      {"[LAUNINFO]", true},
      {"trailing blank ", true},
      {" leading blank", true},
      {"\"quoted at both ends\"", true},
      {"'single quotes'", true},
  };
  for (const Case& c : cases) {
    AppSettings settings;
    ApplyDefaultSettings(&settings);
    // Values the forged lines would change: a SORTMODE=3 or JPEG=0 that got through would show up
    // below in place of 2 and 1.
    settings.sortOrder = 2;
    const QString folder = "/pics/" + c.name;
    settings.lastFolder = settings.fixedFolder = folder;
    settings.lastTreePath = "Computer" + folder;
    settings.launcherNames = {"Editor " + c.name, "Viewer"};
    settings.launcherPaths = {folder + "/editor", "/usr/bin/viewer"};
    const QString path = testenv::MakeTempDir("hostile") + "/Vardeno.ini";
    ASSERT_TRUE(WriteSettingsFile(path, settings));

    const AppSettings read = Read(path);
    // A folder with a line break is written as an empty value, not shortened to its first line,
    // which would name a different folder.
    const QString expected = c.storable ? folder : QString();
    EXPECT_EQ(read.lastFolder, expected) << c.name.toStdString();
    EXPECT_EQ(read.fixedFolder, expected);
    EXPECT_EQ(read.lastTreePath, c.storable ? "Computer" + folder : QString());
    // An entry the file cannot hold is left out whole; the entries after it keep their pairs.
    const QStringList paths =
        c.storable ? QStringList{folder + "/editor", "/usr/bin/viewer"} : QStringList{"/usr/bin/viewer"};
    EXPECT_EQ(read.launcherPaths, paths);
    const QStringList names = c.storable ? QStringList{"Editor " + c.name, "Viewer"} : QStringList{"Viewer"};
    EXPECT_EQ(read.launcherNames, names);
    EXPECT_EQ(read.sortOrder, 2);
    EXPECT_EQ(read.showJpeg, 1);
    EXPECT_EQ(read.mainWindow, settings.mainWindow);
    // Exactly the keys of the layout, one line each: 4 headers, 12 + 8 + 9 keys, 2 launcher keys
    // for each entry stored.
    EXPECT_EQ(testenv::ReadTextFile(path).count('\n'), c.storable ? 37 : 35) << c.name.toStdString();
  }
}

TEST(SettingsFile, PathsTooLongToStoreAreWrittenAsMissing) {
  AppSettings settings;
  // One slash and 258 letters make 259 characters, the longest path that is stored. The next line
  // is one longer and is dropped whole, since a cut path would point somewhere else.
  settings.lastFolder = "/" + QString(258, 'd');
  settings.fixedFolder = "/" + QString(259, 'd');
  settings.launcherNames = {QString(300, 'n')};
  const AppSettings read = Read(WriteSettingsFileTo(settings));
  EXPECT_EQ(read.lastFolder, settings.lastFolder);
  EXPECT_TRUE(read.fixedFolder.isEmpty());
  EXPECT_EQ(read.launcherNames, QStringList{QString(259, 'n')});  // a name is cut, as any text
}

// A launcher entry the file cannot hold (a line break or NUL read from a damaged file, an empty
// value, a path too long) is left out whole, so no later entry is lost or gets another's path,
// and the file written reads back to the values it was written from.
TEST(SettingsFile, LauncherEntriesTheFileCannotHoldAreLeftOutWhole) {
  struct Case {
    const char* what;
    QStringList names, paths;
    QStringList keptNames, keptPaths;
  };
  // 260 characters with the slash, one more than a stored path may have.
  const QString longPath = "/" + QString(259, 'p');
  // In the last case B has no path, so leaving it out moves C up to the second name while the path
  // list still holds just "/a".
  const Case cases[] = {
      {"carriage return in a name", {"A", "B\rC", "D"}, {"/a", "/b", "/d"}, {"A", "D"}, {"/a", "/d"}},
      {"NUL in a path", {"A", "B"}, {QString("/a") + QChar(0) + "x", "/b"}, {"B"}, {"/b"}},
      {"empty name", {"", "B"}, {"/a", "/b"}, {"B"}, {"/b"}},
      {"path too long", {"A", "B"}, {longPath, "/b"}, {"B"}, {"/b"}},
      {"fewer paths than names", {"A", "B\nX", "C"}, {"/a"}, {"A", "C"}, {"/a"}},
  };
  for (const Case& c : cases) {
    AppSettings settings;
    settings.launcherNames = c.names;
    settings.launcherPaths = c.paths;
    const QString first = WriteSettingsFileTo(settings);
    const AppSettings read = Read(first);
    EXPECT_EQ(read.launcherNames, c.keptNames) << c.what;
    EXPECT_EQ(read.launcherPaths, c.keptPaths) << c.what;
    // Writing the record that was just read has to give the same bytes, so a second save changes
    // nothing more.
    EXPECT_EQ(WriteAndLoad(read), testenv::ReadTextFile(first)) << c.what;
  }
}

TEST(SettingsFile, AFifoOrAHugeFileIsUnreadable) {
  const QString folder = testenv::MakeTempDir("unreadable");
  ASSERT_TRUE(testenv::MakeFifo(folder + "/fifo.ini"));
  // A sparse file of 64 MiB with a valid beginning: it has to be refused for its size although
  // MODE=1 could be read from its first lines.
  ASSERT_TRUE(testenv::WriteSparseFile(folder + "/huge.ini", "[ENVINFO]\nMODE=1\n", qint64{64} << 20));
  AppSettings settings;
  EXPECT_FALSE(ReadSettingsFile(folder + "/fifo.ini", &settings));  // read as the defaults, not waited on
  EXPECT_FALSE(ReadSettingsFile(folder + "/huge.ini", &settings));
}

}  // namespace
