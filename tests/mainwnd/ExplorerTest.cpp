/*
 * Drives the folder tree against real folders below the test's home directory. A fixture owns the
 * settings, paths and flags that the tree gets by pointer, so a test sets them, opens the tree and
 * reads back what the tree wrote. Open builds a document and a tree on it; Navigate does the same
 * for a saved folder and tree path and then runs the initial selection. The encoding of tree paths
 * is tested apart from the widget, with made-up mounts. Items are found by their text for the name
 * and by their tooltip for the full path.
 */
#include "mainwnd/Explorer.h"

#include "app/AppSettings.h"
#include "catalogue/KestoDoc.h"
#include "catalogue/ThumbItem.h"
#include "imaging/ImageAccess.h"
#include "platform/base/NativeName.h"
#include "platform/resources/ResourceLibrary.h"
#include "tests/mainwnd/ActiveWindow.h"
#include "tests/support/RecordingPresenter.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString Home() { return qEnvironmentVariable("HOME"); }
QString Documents() { return Home() + "/Documents"; }
QString DesktopFolder() { return Home() + "/Desktop"; }

// The ASSERT ends this helper only; a test goes on after a folder that could not be made.
void MakeFolder(const QString& path) { ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString(); }

QStringList ChildTexts(const QTreeWidgetItem* item) {
  QStringList texts;
  for (int i = 0; i < item->childCount(); ++i) texts.append(item->child(i)->text(0));
  return texts;
}

// Compares the whole text, letter case included, and returns nullptr when there is no such child.
// Children are read on expansion, so the parent must have been expanded first.
QTreeWidgetItem* ChildNamed(const QTreeWidgetItem* item, const QString& text) {
  for (int i = 0; i < item->childCount(); ++i)
    if (item->child(i)->text(0) == text) return item->child(i);
  return nullptr;
}

class ExplorerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the running test, which keeps the tests out of each other's files.
    // It is removed first in case an earlier run left something in it.
    folder_ = Documents() + '/' + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    QDir(folder_).removeRecursively();
    MakeFolder(folder_);
  }

  // The tree, shown and active, for the current folder and tree path set before.
  void Open() {
    // Assigning here destroys the previous document. A test that opens a second time has to reset
    // the tree first, because the old tree holds a pointer to that document.
    document_ = std::make_unique<CKestoDoc>(CatalogueContext{&settings_, &viewMode_, &workDir_, &columns_});
    const ExplorerContext context{document_.get(), &settings_, imageAccess_, &currentFolder_, &treePath_,
                                  &launchMode_,    &launchFile_, &treeReady_, &treeRetried_};
    tree_ = std::make_unique<CExplorer>(context);
    tree_->resize(400, 600);
    ASSERT_TRUE(ShowActive(*tree_));
  }

  void Navigate(const QString& folder, const QString& treePath) {
    // The old tree goes before Open replaces the document it points to, and before the fields it
    // shares are changed.
    tree_.reset();
    treeReady_ = 0;  // a new start
    currentFolder_ = folder;
    treePath_ = treePath;
    Open();
    tree_->InitialSelect();
  }

  // As text gtest prints.
  std::string Selected() const { return tree_->currentItem() ? tree_->currentItem()->toolTip(0).toStdString() : ""; }

  // The item at `folder` below the Documents folder, opened by keys as a person would.
  QTreeWidgetItem* DocumentsItem() {
    // The one top-level item stands for the desktop, and the user folders are its direct children.
    // They are told apart by the full path in the tooltip, since the text is just a name.
    QTreeWidgetItem* root = tree_->topLevelItem(0);
    for (int i = 0; i < root->childCount(); ++i)
      if (root->child(i)->toolTip(0) == Documents()) return root->child(i);
    return nullptr;
  }
  // The right key expands the item and the left key collapses it, the usual keys of a Qt tree
  // view.
  void PressOn(QTreeWidgetItem* item, Qt::Key key) {
    tree_->setCurrentItem(item);
    QTest::keyClick(tree_.get(), key);
  }
  // Expands Documents to have its children read, and leaves Documents as the current item. The
  // test's own folder is returned unexpanded, or nullptr if either is missing.
  QTreeWidgetItem* TestFolderItem() {
    QTreeWidgetItem* documents = DocumentsItem();
    if (!documents) return nullptr;
    PressOn(documents, Qt::Key_Right);
    return ChildNamed(documents, QFileInfo(folder_).fileName());
  }

  // Walks the linked list from its head and sorts the names, so the tests compare which files are
  // listed and not their order.
  QStringList FolderListNames() {
    QStringList names;
    for (CThumbItem* item = document_->m_images.FolderList().Head(); item; item = item->next)
      names.append(QFileInfo(item->path).fileName());
    names.sort();
    return names;
  }

  QString folder_;
  AppSettings settings_;
  int viewMode_ = kFolderMode;
  QString workDir_ = testenv::Root();
  int columns_ = 4;
  QString currentFolder_;
  QString treePath_;
  // The tests use 1 for a start with the saved folder and 2 for a start with a file; the tree
  // itself writes 5 when it falls back to the desktop folder.
  int launchMode_ = 1;
  QString launchFile_;
  // 0 before the initial selection and 1 after it, even when no folder could be selected.
  int treeReady_ = 0;
  // Tells the tree that one fall-back has already taken place: at 0 a failed start goes to
  // Documents, at 1 to the desktop folder.
  int treeRetried_ = 0;
  ImageAccess* imageAccess_ = nullptr;
  // Members are destroyed in reverse order, so the tree goes first, then the document, then the
  // fields both point to. Keep these two last.
  std::unique_ptr<CKestoDoc> document_;
  std::unique_ptr<CExplorer> tree_;
};

TEST(ExplorerRouteTest, TreePathsOfTheSettingsLeadThroughTheRightTopFolder) {
  const std::vector<MountEntry> mounts = {{"/dev/sda1", "/", "ext4"},
                                          {"//nas/photos", "/mnt/nas", "cifs"},
                                          {"/dev/sdb1", "/media/u/CARD", "vfat"}};
  const std::vector<TopFolder> tops = {{TopFolderKind::Home, "/home/u"},
                                       {TopFolderKind::Documents, "/home/u/Documents"},
                                       {TopFolderKind::Desktop, "/home/u/Desktop"},
                                       {TopFolderKind::FileSystemRoot, "/"},
                                       {TopFolderKind::Volume, "/mnt/nas", true},
                                       {TopFolderKind::Volume, "/media/u/CARD"}};
  const QString network = "Network/EntireNetwork/Microsoft Windows Network/";
  struct Case {
    QString treePath;
    int top;  // -1: no route
    QStringList steps;
  };
  // The closest top folder wins: "/home/u/Documents/a/b" also lies below Home and "/", but goes
  // through Documents at 1. Home is not used as a way in, so "/home/u/DocumentsX/a" starts at "/".
  // A network path is matched against the source of a mount by whole names: "nas/photos" leads to
  // "/mnt/nas" with the step "2024", "nas/photosX" leads nowhere. The prefix "Computer" is matched
  // with its letter case.
  const std::vector<Case> cases = {
      {"/home/u/Documents/a/b", 1, {"a", "b"}},
      {"/home/u/Documents", 1, {}},
      {"/home/u/DocumentsX/a", 3, {"home", "u", "DocumentsX", "a"}},  // a sibling, not a child
      {"/home/u/Desktop/x", 2, {"x"}},
      {"Computer/srv/photos", 3, {"srv", "photos"}},
      {"Computer/", 3, {}},
      {network + "nas/photos/2024", 4, {"2024"}},
      {network + "nas/photosX/2024", -1, {}},
      {network + "other/photos", -1, {}},
      {"computer/srv", -1, {}},
      {"relative/path", -1, {}},
      {"", -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.treePath.toStdString());
    const std::optional<TreeRoute> route = DecodeTreePath(c.treePath, tops, mounts);
    ASSERT_EQ(route.has_value(), c.top >= 0);
    if (!route) continue;
    EXPECT_EQ(route->topIndex, c.top);
    EXPECT_EQ(route->steps, c.steps);
  }
  // The way back: the network volume is written with its share name instead of its mount point,
  // the local volume and Home go below "Computer", and a folder in Documents keeps its plain path.
  EXPECT_EQ(EncodeTreePath(tops[4], "/mnt/nas/2024", mounts), network + "nas/photos/2024");
  EXPECT_EQ(EncodeTreePath(tops[5], "/media/u/CARD/DCIM", mounts), "Computer/media/u/CARD/DCIM");
  EXPECT_EQ(EncodeTreePath(tops[0], "/home/u/x", mounts), "Computer/home/u/x");
  EXPECT_EQ(EncodeTreePath(tops[1], "/home/u/Documents/x", mounts), "/home/u/Documents/x");
}

TEST_F(ExplorerTest, TheDesktopHoldsTheUserFoldersAndTheRootButNeverTheTrash) {
  const QString data = qEnvironmentVariable("XDG_DATA_HOME");
  MakeFolder(data + "/Trash/files");
  MakeFolder(data + "/applications");
  Open();
  QTreeWidgetItem* root = tree_->topLevelItem(0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->toolTip(0), DesktopFolder());  // the root stands for the desktop folder
  QStringList paths;
  for (int i = 0; i < root->childCount(); ++i) paths.append(root->child(i)->toolTip(0));
  // Mounted volumes may follow on the machine that runs the test, so just the first four are
  // compared.
  EXPECT_EQ(paths.mid(0, 4), (QStringList{Home(), Documents(), DesktopFolder(), "/"}));

  // Home → .local (hidden, still shown) → share: everything but the trash.
  QTreeWidgetItem* home = root->child(0);
  PressOn(home, Qt::Key_Right);
  QTreeWidgetItem* local = ChildNamed(home, ".local");
  ASSERT_NE(local, nullptr);
  PressOn(local, Qt::Key_Right);
  QTreeWidgetItem* share = ChildNamed(local, "share");
  ASSERT_NE(share, nullptr);
  PressOn(share, Qt::Key_Right);
  EXPECT_TRUE(ChildTexts(share).contains("applications"));
  EXPECT_FALSE(ChildTexts(share).contains("Trash"));
}

TEST_F(ExplorerTest, FoldersAreReadOnExpansionAndForgottenOnCollapse) {
  MakeFolder(folder_ + "/withSub/sub");
  MakeFolder(folder_ + "/vanishing/gone");
  MakeFolder(folder_ + "/filesOnly");
  testenv::WriteTextFile(folder_ + "/filesOnly/a.jpg", "x");
  testenv::WriteTextFile(folder_ + "/photos.zip", "PK");
  // A link to "." makes the folder its own child, and the second link has no target. The first has
  // to be listed as a folder, the second left out.
  ASSERT_EQ(::symlink(".", QFile::encodeName(folder_ + "/loop").constData()), 0);
  ASSERT_EQ(::symlink("nowhere", QFile::encodeName(folder_ + "/dangling").constData()), 0);
  Open();
  QTreeWidgetItem* test = TestFolderItem();
  ASSERT_NE(test, nullptr);
  EXPECT_EQ(test->childCount(), 0);  // nothing read before the expansion
  PressOn(test, Qt::Key_Right);
  QStringList texts = ChildTexts(test);
  texts.sort();
  EXPECT_EQ(texts, (QStringList{"filesOnly", "loop", "vanishing", "withSub"}));  // no archive, no dangling link

  QTreeWidgetItem* withSub = ChildNamed(test, "withSub");
  QTreeWidgetItem* filesOnly = ChildNamed(test, "filesOnly");
  QTreeWidgetItem* vanishing = ChildNamed(test, "vanishing");
  // The expand button is decided by a look into the folder before it is expanded: a subfolder
  // gives a button, a lone file does not.
  EXPECT_EQ(withSub->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
  EXPECT_EQ(filesOnly->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);
  EXPECT_EQ(vanishing->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

  // A button whose folder lost its children disappears at the expansion that finds none.
  ASSERT_TRUE(QDir(folder_ + "/vanishing").rmdir("gone"));
  PressOn(vanishing, Qt::Key_Right);
  EXPECT_EQ(vanishing->childCount(), 0);
  EXPECT_EQ(vanishing->childIndicatorPolicy(), QTreeWidgetItem::DontShowIndicator);

  // The link back to its own folder is one more level each time, never a walk without end.
  QTreeWidgetItem* loop = ChildNamed(test, "loop");
  PressOn(loop, Qt::Key_Right);
  ASSERT_NE(ChildNamed(loop, "loop"), nullptr);

  // Collapsing forgets the children; the next expansion shows folders made meanwhile.
  PressOn(withSub, Qt::Key_Right);
  EXPECT_EQ(ChildTexts(withSub), QStringList{"sub"});
  MakeFolder(folder_ + "/withSub/newer");
  PressOn(withSub, Qt::Key_Left);
  EXPECT_EQ(withSub->childCount(), 0);
  PressOn(withSub, Qt::Key_Right);
  texts = ChildTexts(withSub);
  texts.sort();
  EXPECT_EQ(texts, (QStringList{"newer", "sub"}));
}

TEST_F(ExplorerTest, SelectingAFolderListsOnlyItsImageFiles) {
  // The extension counts without regard to letter case and hidden files are included, so three of
  // these four are listed. The folder and the pipe made next have an image extension too, but are
  // not regular files and must stay out.
  for (const char* name : {"a.JPG", "b.txt", "c.kd2", ".hidden.tif"}) testenv::WriteTextFile(folder_ + '/' + name, "x");
  MakeFolder(folder_ + "/folder.jpg");
  ASSERT_TRUE(testenv::MakeFifo(folder_ + "/pipe.jpg"));
  Open();
  QTreeWidgetItem* test = TestFolderItem();
  ASSERT_NE(test, nullptr);
  // Made after the test folder was reached, because selecting Documents on the way may fill the
  // list as well and would spoil the count.
  QSignalSpy filled(tree_.get(), &CExplorer::FolderListFilled);
  QTest::mouseClick(tree_->viewport(), Qt::LeftButton, {}, tree_->visualItemRect(test).center());
  ASSERT_EQ(tree_->currentItem(), test);
  EXPECT_EQ(filled.count(), 1);
  EXPECT_EQ(FolderListNames(), (QStringList{".hidden.tif", "a.JPG", "c.kd2"}));

  // An empty folder empties the list.
  MakeFolder(folder_ + "/empty");
  PressOn(test, Qt::Key_Right);
  QTest::mouseClick(tree_->viewport(), Qt::LeftButton, {}, tree_->visualItemRect(ChildNamed(test, "empty")).center());
  // Expanding the folder that was already selected did not fill the list again, so the count is 2
  // and not 3.
  EXPECT_EQ(filled.count(), 2);
  EXPECT_TRUE(FolderListNames().isEmpty());
}

TEST_F(ExplorerTest, TheSavedFolderIsFoundByItsTreePathExactly) {
  const QString outside = testenv::MakeTempDir("outside") + "/Photos";
  struct Case {
    const char* what;
    QString folder;
    QString treePath;
    QString selected;
  };
  // Two folders that differ in letter case alone, so a comparison that ignores case would select
  // the wrong one. This needs a file system that keeps them apart.
  MakeFolder(folder_ + "/Photos/2024");
  MakeFolder(folder_ + "/photos/2024");
  MakeFolder(outside);
  // The tree path gives the way and the folder says where on it to stop: with "photos/2024" as the
  // path and "photos" as the folder, the selection ends at "photos". A folder that is not on the
  // way, or a way that breaks off, leads to Documents.
  const std::vector<Case> cases = {
      {"below Documents by its path", folder_ + "/Photos/2024", folder_ + "/Photos/2024", folder_ + "/Photos/2024"},
      {"letter case tells folders apart", folder_ + "/photos/2024", folder_ + "/photos/2024", folder_ + "/photos/2024"},
      {"an ancestor on the way", folder_ + "/photos", folder_ + "/photos/2024", folder_ + "/photos"},
      {"elsewhere below the computer", outside, "Computer" + outside, outside},
      {"the file-system root", "/", "Computer/", "/"},
      {"the Desktop", DesktopFolder(), DesktopFolder(), DesktopFolder()},
      {"a folder no longer there: Documents", folder_ + "/gone", folder_ + "/gone", Documents()},
      {"a tree path leading elsewhere: Documents", folder_ + "/Photos", folder_ + "/photos/2024", Documents()},
      {"a share no longer mounted: Documents", folder_,
       "Network/EntireNetwork/Microsoft Windows Network/nas/photos", Documents()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A case that falls back changes these two fields, and the next case would then start in the
    // wrong state.
    launchMode_ = 1;
    treeRetried_ = 0;
    Navigate(c.folder, c.treePath);
    EXPECT_EQ(Selected(), c.selected.toStdString());
    EXPECT_EQ(treeReady_, 1);
    QString folder, treePath;
    ASSERT_TRUE(tree_->GetSelectionPaths(folder, treePath));
    EXPECT_EQ(folder.toStdString(), c.selected.toStdString());
    // What the selection saves leads back to it.
    Navigate(folder, treePath);
    EXPECT_EQ(Selected(), c.selected.toStdString());
  }
}

TEST_F(ExplorerTest, TheFallBackEndsAtTheDesktopFolderAndThenWithoutSelection) {
  // After one fall-back to Documents, the next goes to the desktop folder and the settings follow.
  treeRetried_ = 1;
  Navigate(folder_ + "/gone", folder_ + "/gone");
  EXPECT_EQ(Selected(), DesktopFolder().toStdString());
  // The fall-back to the desktop folder clears the flag again, which is why it is set anew before
  // the second start below.
  EXPECT_EQ(treeRetried_, 0);
  EXPECT_EQ(settings_.lastFolder, DesktopFolder());
  EXPECT_EQ(launchMode_, 5);

  // A desktop folder that is not there either: the tree stays without a selection.
  const QString userDirs = qEnvironmentVariable("XDG_CONFIG_HOME") + "/user-dirs.dirs";
  // This file is where the user folders are configured; the entry moves the desktop to a folder
  // that does not exist.
  testenv::WriteTextFile(userDirs, "XDG_DESKTOP_DIR=\"$HOME/NoDesktop\"\n");
  treeRetried_ = 1;
  Navigate(folder_ + "/gone", folder_ + "/gone");
  // Removed before the checks, so that a failing one cannot leave the setting behind for later
  // tests.
  QFile::remove(userDirs);
  EXPECT_EQ(tree_->currentItem(), nullptr);
  EXPECT_EQ(treeReady_, 1);
}

TEST_F(ExplorerTest, WithoutADocumentsFolderTheHomeFolderShowsOnceAndLeadsToPlainPaths) {
  const QString userDirs = qEnvironmentVariable("XDG_CONFIG_HOME") + "/user-dirs.dirs";
  testenv::WriteTextFile(userDirs, "XDG_DOCUMENTS_DIR=\"$HOME/NoDocuments\"\n");
  MakeFolder(Home() + "/Pictures/2025");
  Navigate(Home() + "/Pictures/2025", Home() + "/Pictures/2025");
  QFile::remove(userDirs);
  QStringList paths;
  for (int i = 0; i < tree_->topLevelItem(0)->childCount(); ++i) paths.append(tree_->topLevelItem(0)->child(i)->toolTip(0));
  // With no Documents folder the home folder takes its place, and it must not appear a second time
  // in that role.
  EXPECT_EQ(paths.mid(0, 3), (QStringList{Home(), DesktopFolder(), "/"}));
  EXPECT_EQ(Selected(), (Home() + "/Pictures/2025").toStdString());
}

TEST_F(ExplorerTest, ADeepStartFolderIsScrolledIntoViewWithItsName) {
  QString deep = folder_;
  for (const char* name : {"first-level-folder", "second-level-folder", "third-level-folder", "fourth-level"})
    deep += QString("/") + name;
  MakeFolder(deep);
  Navigate(deep, deep);
  // The tree is narrowed after the first selection, so the second InitialSelect has to scroll to
  // bring the deep item into view.
  tree_->resize(150, 300);
  tree_->InitialSelect();
  ASSERT_EQ(Selected(), deep.toStdString());
  const QModelIndex index = tree_->currentIndex();
  const QRect rect = tree_->visualRect(index);
  const int viewportWidth = tree_->viewport()->width();
  ASSERT_GT(tree_->horizontalScrollBar()->maximum(), 0) << "the tree must be wider than its view for this test";
  // Both ends are checked: the item starts inside the view and its whole name ends inside it, so
  // scrolling too far fails as well as too little.
  EXPECT_GE(rect.left(), 0);
  EXPECT_LE(rect.left() + tree_->sizeHintForIndex(index).width(), viewportWidth);
}

TEST_F(ExplorerTest, HostileFolderNamesKeepTheirMeaning) {
  // Names that would change their meaning if taken as a line, an option, a command, a pattern, a
  // format or markup, or split at a backslash. "Computer" is also the first word of an encoded
  // tree path.
  const QStringList names = {"a\nb",          "..x",      "-rf",  "$(touch pwned)", " lead ", "x\\y",
                             "Computer",      "*?[",      "%s%n", "<b>bold",    "日本語", QString(200, 'n')};
  for (const QString& name : names) MakeFolder(folder_ + '/' + name + "/inner");
  // The bytes FF and FE never occur in valid UTF-8. The folder is made with the system call, which
  // takes the name as raw bytes.
  const QByteArray notUtf8 = QFile::encodeName(folder_) + "/\xff\xfe";
  ASSERT_EQ(::mkdir(notUtf8.constData(), 0700), 0);
  for (const QString& name : names) {
    SCOPED_TRACE(name.toStdString());
    const QString inner = folder_ + '/' + name + "/inner";
    Navigate(inner, inner);
    ASSERT_EQ(Selected(), inner.toStdString());
    QString folder, treePath;
    tree_->GetSelectionPaths(folder, treePath);
    EXPECT_EQ(folder.toStdString(), inner.toStdString());
    EXPECT_EQ(tree_->currentItem()->parent()->text(0), name);
  }
  // A name that is no valid UTF-8 is listed too, shown with U+FFFD and kept byte for byte.
  QTreeWidgetItem* test = tree_->currentItem()->parent()->parent();
  // The loop ended at "inner" of the last name, two levels below the test folder. The added one is
  // the folder with the raw bytes.
  EXPECT_EQ(test->childCount(), names.size() + 1);
  QTreeWidgetItem* odd = ChildNamed(test, QStringLiteral("\uFFFD\uFFFD"));
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->toolTip(0), DisplayName(NameFromNative(notUtf8)));
  tree_->setCurrentItem(odd);
  QString folder, treePath;
  ASSERT_TRUE(tree_->GetSelectionPaths(folder, treePath));
  // The replacement characters are for display: the path the tree hands out still turns back into
  // the original bytes.
  EXPECT_EQ(NativeName(folder), notUtf8);
  ::rmdir(notUtf8.constData());
}

TEST_F(ExplorerTest, RefreshKeepsTheSelectionAndAVanishedFolderIsNoticed) {
  MakeFolder(folder_ + "/kept");
  MakeFolder(folder_ + "/doomed");
  Navigate(folder_ + "/kept", folder_ + "/kept");
  ASSERT_EQ(Selected(), (folder_ + "/kept").toStdString());
  EXPECT_TRUE(tree_->SelectedFolderExists());

  // The folder made meanwhile appears after the rebuild; the selection stays.
  MakeFolder(folder_ + "/meanwhile");
  // Emptied so that a write by the tree can be seen: the update with hint 4 must leave it empty,
  // the refresh hint must fill it in.
  currentFolder_.clear();
  tree_->OnUpdate(4);
  EXPECT_TRUE(currentFolder_.isEmpty());
  tree_->OnUpdate(CExplorer::kRefreshHint);
  EXPECT_EQ(Selected(), (folder_ + "/kept").toStdString());
  EXPECT_EQ(currentFolder_, folder_ + "/kept");
  EXPECT_NE(ChildNamed(tree_->currentItem()->parent(), "meanwhile"), nullptr);

  Navigate(folder_ + "/doomed", folder_ + "/doomed");
  // Removed without telling the tree, which still has the folder selected; the question has to go
  // to the disk.
  ASSERT_TRUE(QDir(folder_).rmdir("doomed"));
  EXPECT_FALSE(tree_->SelectedFolderExists());
}

TEST_F(ExplorerTest, AStartWithAFileAddsItToTheWorkListOrReportsIt) {
  SetCurrentResources(ResourceLibrary::Load("409"));
  ASSERT_NE(CurrentResources(), nullptr);
  RecordingPresenter presenter;
  SetMessageBoxPresenter(&presenter);
  ImageAccess access;
  imageAccess_ = &access;
  QImage picture(64, 48, QImage::Format_RGB32);
  picture.fill(Qt::darkCyan);
  ASSERT_TRUE(picture.save(folder_ + "/photo.jpg", "JPEG"));
  testenv::WriteTextFile(folder_ + "/fake.jpg", "no picture");

  struct Case {
    const char* file;
    int quality;
    bool added;
    int edits;
  };
  // The same picture gets no edits with quality option 0 and the edit value 2 with option 1,
  // applied and pending alike. The file that holds no picture is not added and gives one message
  // instead.
  for (const Case& c : {Case{"photo.jpg", 0, true, 0}, Case{"photo.jpg", 1, true, 2}, Case{"fake.jpg", 0, false, 0}}) {
    SCOPED_TRACE(std::string(c.file) + " quality " + std::to_string(c.quality));
    presenter.texts.clear();
    settings_.qualityOption = c.quality;
    launchMode_ = 2;
    launchFile_ = folder_ + '/' + c.file;
    tree_.reset();
    treeReady_ = 0;
    currentFolder_ = folder_;
    treePath_ = folder_;
    // Builds a new document as well, so the work list starts empty and its head can only be the
    // file of this case.
    Open();
    // The signal comes during InitialSelect, so the spy has to be in place between opening the
    // tree and that call.
    QSignalSpy handled(tree_.get(), &CExplorer::LaunchFileHandled);
    tree_->InitialSelect();
    ASSERT_EQ(handled.count(), 1);
    EXPECT_EQ(handled.at(0).at(0).toString(), launchFile_);
    CThumbItem* added = document_->m_images.WorkList().Head();
    ASSERT_EQ(added != nullptr, c.added);
    EXPECT_EQ(presenter.texts.size(), c.added ? 0 : 1);
    if (!added) continue;
    EXPECT_EQ(added->path, launchFile_);
    EXPECT_EQ(added->appliedEdits, c.edits);
    EXPECT_EQ(added->pendingEdits, c.edits);
    EXPECT_EQ(FolderListNames(), (QStringList{"fake.jpg", "photo.jpg"}));  // the folder was selected first
  }
  // The presenter is a local of this test and is taken off before it goes out of scope.
  SetMessageBoxPresenter(nullptr);
  SetCurrentResources(nullptr);
}

}  // namespace

// Children in the order of a file manager, whatever order the file system keeps them in.
TEST_F(ExplorerTest, ChildrenAreListedByNameLetterCaseAsideAndNumbersByValue) {
  // Made out of order on purpose. By plain character codes "C" would come before "a2" and "photos
  // 100" before "photos 9"; the expected order puts 9 before 10 before 100.
  for (const char* name : {"b", "Photos 10", "A", "photos 9", "C", "photos 100", "a2"}) MakeFolder(folder_ + "/" + name);
  Open();
  QTreeWidgetItem* test = TestFolderItem();
  ASSERT_NE(test, nullptr);
  PressOn(test, Qt::Key_Right);
  EXPECT_EQ(ChildTexts(test), (QStringList{"A", "a2", "b", "C", "photos 9", "Photos 10", "photos 100"}));
}
