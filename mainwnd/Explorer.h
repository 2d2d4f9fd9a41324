#pragma once

#include "mainwnd/ExplorerRoute.h"
#include "platform/base/WinTypes.h"
#include "platform/shell/Volumes.h"

#include <QIcon>
#include <QTreeWidget>

#include <vector>

class CKestoDoc;
class ImageAccess;
struct AppSettings;

// What the folder tree reads and changes of the application's shared state.
struct ExplorerContext {
  CKestoDoc* document = nullptr;
  AppSettings* settings = nullptr;  // the start folder, the correction of a launch file
  ImageAccess* imageAccess = nullptr;
  QString* currentFolder = nullptr;
  QString* treePath = nullptr;
  int* launchMode = nullptr;  // 1 started plainly, 2 with a file, 5 after a rebuild
  const QString* launchFile = nullptr;
  int* treeReady = nullptr;
  int* treeRetried = nullptr;
};

// The picture files of the selected folder that its folder list cannot hold, by reason.
struct LeftOutFiles {
  int notRegular = 0;   // FIFOs, sockets and devices: reading one would block or never end
  int unreachable = 0;  // links that lead nowhere
  bool Any() const { return notRegular + unreachable > 0; }
};

// The left pane of the main window: the folders of the desktop, rooted at the Desktop with the
// home folder, Documents, Desktop, the file-system root and the mounted volumes below it.
// Folders only, hidden ones included, the trash never. Children are read when a folder is
// first expanded and forgotten when it is collapsed, so a re-expansion shows them afresh.
//
// Selecting a folder fills the document's folder list with its image files; the main frame
// learns it through FolderListFilled and starts loading the thumbnails.
class CExplorer : public QTreeWidget {
  Q_OBJECT

 public:
  // The context's pointers must outlive the tree. The tree is populated at once; it finds the
  // current folder while the tree is not ready yet.
  explicit CExplorer(const ExplorerContext& context, QWidget* parent = nullptr);
  ~CExplorer() override;

  // Selects the current folder found by its tree path; when there is none, falls back to
  // Documents and then, once, to the desktop folder, and ends without a selection when that is
  // not found either. Started with a file, that file then joins the work list.
  void InitialSelect();
  // Rebuilds the whole tree, then InitialSelect.
  void RefreshTree();
  // Scrolls the selected folder into view, its name whole where the tree is wide enough.
  void RevealSelection();
  // The width that shows every shown name whole, with its indentation, the frame and room for
  // a vertical scroll bar.
  int WidthForNames();
  // FALSE when the selected folder is no longer among its parent's entries.
  BOOL SelectedFolderExists() const;
  // The selected folder and its tree path; false (outputs untouched) without a selection.
  bool GetSelectionPaths(QString& currentFolder, QString& treePath) const;
  // Hint 5: remember the selection and rebuild the tree; other hints do nothing.
  void OnUpdate(int hint);
  // The application's current folder and tree path := the selection's (the main frame calls it
  // before it stores them at exit).
  void RememberSelection();

  // What the last selected folder held that its folder list left out.
  const LeftOutFiles& LeftOut() const { return leftOut_; }

  static constexpr int kRefreshHint = 5;

 signals:
  // A selected folder filled the folder list: draw the grid and start loading thumbnails.
  void FolderListFilled();
  // The launch file was handled (added to the work list, or its error shown): start loading
  // thumbnails and, in folder mode, select the file's item of the folder list.
  void LaunchFileHandled(const QString& launchFile);

 private:
  void PopulateRoot();
  void InsertTopFolders(QTreeWidgetItem* root);
  QTreeWidgetItem* InsertFolderItem(QTreeWidgetItem* parent, const QString& text, const QString& path,
                                    const QIcon& icon);
  // Reads the item's children the first time it is expanded since its last collapse.
  void EnsureChildren(QTreeWidgetItem* item);
  void OnItemExpanded(QTreeWidgetItem* item);
  void OnItemCollapsed(QTreeWidgetItem* item);
  void OnCurrentItemChanged(QTreeWidgetItem* current);
  void NavigateToCurrentFolder();
  void FallBackToStartFolder();
  void RevealItem(QTreeWidgetItem* item);
  void HandleLaunchFile();
  const TopFolder* TopFolderOf(const QTreeWidgetItem* item) const;
  QIcon FolderIcon(const QString& path) const;

  ExplorerContext context_;
  QTreeWidgetItem* target_ = nullptr;
  QString documentsPath_;
  std::vector<TopFolder> tops_;
  std::vector<MountEntry> mounts_;
  std::vector<QString> volumeRoots_;
  // The desktop folder was the last place to look: not finding it ends the fall-back.
  bool lastResort_ = false;
  LeftOutFiles leftOut_;
};
