/*
 * Shows folders as a tree that is read level by level, and fills the document's folder list with
 * the images of the selected folder. PopulateRoot builds the Desktop root and its top folders and
 * walks the stored route to the current folder, leaving the item found in target_. InitialSelect
 * then selects target_, which triggers the listing, or falls back to another start folder and
 * rebuilds the tree. Both work on paths and flags shared through context_: a rebuild needs the
 * wanted folder stored there and treeReady cleared before the search starts.
 */
#include "mainwnd/Explorer.h"

#include "app/AppSettings.h"
#include "app/ErrorReport.h"
#include "app/FileUtils.h"
#include "app/PathParts.h"
#include "app/PlainToolTipDelegate.h"
#include "catalogue/KestoDoc.h"
#include "imaging/ClassifyImageFile.h"
#include "imaging/ImageAccess.h"
#include "mainwnd/MainWndLog.h"
#include "mainwnd/NaturalNameOrder.h"
#include "platform/base/NativeName.h"
#include "platform/shell/FolderEntries.h"

#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>

namespace {

// Data kept on an item: its real path, as the shown text may be altered for display; its index in
// tops_, for the root's children; and whether its children have been read.
constexpr int kPathRole = Qt::UserRole;
constexpr int kTopIndexRole = Qt::UserRole + 1;
constexpr int kChildrenReadRole = Qt::UserRole + 2;
constexpr uint16_t kErrorLaunchFileUnreadable = 22;

QString PathOf(const QTreeWidgetItem* item) { return item->data(0, kPathRole).toString(); }

QString NameOf(const QString& path) {
  const QString name = QFileInfo(path).fileName();
  return name.isEmpty() ? path : name;
}

// Where desktops mount removable and network volumes.
bool IsUserVolume(const MountEntry& mount) {
  // The closing slash matters: "/mnt/disk" counts as a volume, "/mnt" itself does not.
  for (const char* place : {"/media/", "/run/media/", "/mnt/"}) {
    if (mount.mountPoint.startsWith(QLatin1String(place))) return true;
  }
  return false;
}

std::vector<TopFolder> ReadTopFolders(const std::vector<MountEntry>& mounts) {
  std::vector<TopFolder> tops;
  // A folder shows once: without a Documents folder, Documents is the home folder.
  const auto add = [&](TopFolderKind kind, const QString& path, bool remote = false) {
    const QString folder = WithoutTrailingSlashes(path);
    // The first entry wins, so the order of the calls below settles which kind and icon a folder
    // shared by two kinds gets.
    const bool known = std::any_of(tops.begin(), tops.end(), [&](const TopFolder& top) { return top.path == folder; });
    if (!known && IsFolder(path)) tops.push_back({kind, folder, remote});
  };
  add(TopFolderKind::Home, qEnvironmentVariable("HOME"));
  add(TopFolderKind::Documents, GetSpecialFolderPath(CSIDL_PERSONAL));
  add(TopFolderKind::Desktop, GetSpecialFolderPath(CSIDL_DESKTOPDIRECTORY));
  add(TopFolderKind::FileSystemRoot, QStringLiteral("/"));
  std::vector<MountEntry> volumes;
  std::copy_if(mounts.begin(), mounts.end(), std::back_inserter(volumes), IsUserVolume);
  std::sort(volumes.begin(), volumes.end(), [](const MountEntry& a, const MountEntry& b) { return a.mountPoint < b.mountPoint; });
  for (const MountEntry& volume : volumes)
    add(TopFolderKind::Volume, volume.mountPoint, DriveTypeOfFsType(volume.fsType) == DRIVE_REMOTE);
  return tops;
}

QIcon TopFolderIcon(const TopFolder& top) {
  QFileIconProvider provider;
  switch (top.kind) {
    case TopFolderKind::Home:
      return QIcon::fromTheme(QStringLiteral("user-home"), provider.icon(QFileIconProvider::Folder));
    case TopFolderKind::Documents:
      return QIcon::fromTheme(QStringLiteral("folder-documents"), provider.icon(QFileIconProvider::Folder));
    case TopFolderKind::Desktop:
      return QIcon::fromTheme(QStringLiteral("user-desktop"), provider.icon(QFileIconProvider::Desktop));
    case TopFolderKind::FileSystemRoot:
      return provider.icon(QFileIconProvider::Computer);
    case TopFolderKind::Volume:
      return provider.icon(top.remote ? QFileIconProvider::Network : QFileIconProvider::Drive);
  }
  return {};
}

}  // namespace

CExplorer::CExplorer(const ExplorerContext& context, QWidget* parent) : QTreeWidget(parent), context_(context) {
  setHeaderHidden(true);
  setColumnCount(1);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setMouseTracking(true);  // hot-tracking of the item under the pointer
  // The column takes the width of its contents instead of the view's, so long names can be reached
  // by the horizontal scroll bar that RevealItem moves.
  header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  header()->setStretchLastSection(false);
  setItemDelegate(new PlainToolTipDelegate(this));  // a folder's path is shown as it is
  connect(this, &QTreeWidget::itemExpanded, this, &CExplorer::OnItemExpanded);
  connect(this, &QTreeWidget::itemCollapsed, this, &CExplorer::OnItemCollapsed);
  connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* current) { OnCurrentItemChanged(current); });
  PopulateRoot();
}

// The items go with the base class: their removal must not reach this part, already gone.
CExplorer::~CExplorer() { blockSignals(true); }

void CExplorer::PopulateRoot() {
  documentsPath_ = WithoutTrailingSlashes(GetSpecialFolderPath(CSIDL_PERSONAL));
  mounts_ = ReadMountTable();
  // EnsureChildren hands these roots to IsTrashFolder, so they are filled before the first folder
  // is listed.
  volumeRoots_ = {QStringLiteral("/")};
  for (const MountEntry& mount : mounts_) volumeRoots_.push_back(WithoutTrailingSlashes(mount.mountPoint));
  tops_ = ReadTopFolders(mounts_);

  // The Desktop root stands for the desktop folder, as a file manager's desktop does.
  const QString desktop = WithoutTrailingSlashes(GetSpecialFolderPath(CSIDL_DESKTOPDIRECTORY));
  auto* root = new QTreeWidgetItem(QStringList{desktop.isEmpty() ? QStringLiteral("Desktop") : NameOf(desktop)});
  root->setData(0, kPathRole, desktop);
  root->setToolTip(0, desktop);
  root->setData(0, kTopIndexRole, -1);
  root->setIcon(0, QFileIconProvider().icon(QFileIconProvider::Desktop));
  root->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
  addTopLevelItem(root);
  // The children are read first, so the expansion below finds them marked as read and adds nothing
  // twice.
  EnsureChildren(root);
  expandItem(root);
  // treeReady must be 0 here, as RefreshTree sets it; otherwise no target is looked for and
  // InitialSelect takes the fallback.
  if (*context_.treeReady == 0 && !target_) NavigateToCurrentFolder();
}

void CExplorer::InsertTopFolders(QTreeWidgetItem* root) {
  for (size_t i = 0; i < tops_.size(); ++i) {
    const TopFolder& top = tops_[i];
    const QString text = top.kind == TopFolderKind::FileSystemRoot ? top.path : NameOf(top.path);
    // The order of insertion equals the order of tops_, which NavigateToCurrentFolder relies on
    // when it takes a child by topIndex.
    InsertFolderItem(root, text, top.path, TopFolderIcon(top))->setData(0, kTopIndexRole, int(i));
  }
}

QTreeWidgetItem* CExplorer::InsertFolderItem(QTreeWidgetItem* parent, const QString& text, const QString& path,
                                             const QIcon& icon) {
  auto* item = new QTreeWidgetItem(parent, QStringList{DisplayName(text)});
  item->setData(0, kPathRole, path);
  item->setIcon(0, icon);
  item->setToolTip(0, DisplayName(path));
  // One look for a subfolder decides the expansion arrow, so the children themselves are read only
  // when the item is opened.
  item->setChildIndicatorPolicy(HasSubfolder(path) ? QTreeWidgetItem::ShowIndicator
                                                   : QTreeWidgetItem::DontShowIndicator);
  return item;
}

// Qt's file information cannot reach a name that is no valid UTF-8: such a folder gets the plain
// folder icon rather than the icon of whatever its U+FFFD spelling might name.
QIcon CExplorer::FolderIcon(const QString& path) const {
  const QFileIconProvider provider;
  return HasUndecodableBytes(path) ? provider.icon(QFileIconProvider::Folder) : provider.icon(QFileInfo(path));
}

void CExplorer::EnsureChildren(QTreeWidgetItem* item) {
  if (item->data(0, kChildrenReadRole).toBool()) return;
  item->setData(0, kChildrenReadRole, true);
  if (!item->parent()) {
    InsertTopFolders(item);
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  std::vector<FolderEntry> folders;
  for (FolderEntry& entry : ListFolderEntries(PathOf(item))) {
    if (entry.folder && !IsTrashFolder(entry.path, volumeRoots_)) folders.push_back(std::move(entry));
  }
  const NaturalNameOrder order;
  std::sort(folders.begin(), folders.end(),
            [&order](const FolderEntry& a, const FolderEntry& b) { return order(a.name, b.name); });
  for (const FolderEntry& entry : folders) InsertFolderItem(item, entry.name, entry.path, FolderIcon(entry.path));
  QApplication::restoreOverrideCursor();
  // What the folder holds now decides: one that had no subfolder when first listed may have one.
  item->setChildIndicatorPolicy(item->childCount() == 0 ? QTreeWidgetItem::DontShowIndicator
                                                        : QTreeWidgetItem::ShowIndicator);
}

void CExplorer::OnItemExpanded(QTreeWidgetItem* item) { EnsureChildren(item); }

void CExplorer::OnItemCollapsed(QTreeWidgetItem* item) {
  // A folder that had children reads them afresh at its next expansion.
  if (item->childIndicatorPolicy() != QTreeWidgetItem::ShowIndicator) return;
  const QList<QTreeWidgetItem*> children = item->takeChildren();
  if (std::find(children.begin(), children.end(), target_) != children.end()) target_ = nullptr;
  qDeleteAll(children);
  item->setData(0, kChildrenReadRole, false);
}

void CExplorer::OnCurrentItemChanged(QTreeWidgetItem* current) {
  if (!current || !context_.document) return;
  QStringList images;
  // The counts belong to the folder now selected and start from zero at each change.
  leftOut_ = {};
  for (const FolderEntry& entry : ListFolderEntries(PathOf(current))) {
    if (entry.folder || !IsImageFile(entry.path)) continue;
    if (entry.regularFile) {
      images.append(entry.path);
    } else if (entry.reachable) {
      ++leftOut_.notRegular;
      qCWarning(lcMainwnd).noquote() << "left out of the folder list, not a regular file:" << DisplayName(entry.path);
    } else {
      ++leftOut_.unreachable;
      qCWarning(lcMainwnd).noquote() << "left out of the folder list, a link to nothing:" << DisplayName(entry.path);
    }
  }
  // The list and the counts are complete before the signal, so its receivers can read both.
  context_.document->FillFolderList(images);
  emit FolderListFilled();
}

void CExplorer::NavigateToCurrentFolder() {
  // A launch folder named through a server comes as "//server/..."; the tree's paths are clean.
  const QString current = QDir::cleanPath(*context_.currentFolder);
  // The route is a top folder's index and the folder names below it. With top "/" and steps "srv"
  // and "pics" the loop opens "/", then "/srv", and ends on "/srv/pics".
  const std::optional<TreeRoute> route = DecodeTreePath(*context_.treePath, tops_, mounts_);
  if (!route || current.isEmpty()) return;
  QTreeWidgetItem* item = topLevelItem(0)->child(route->topIndex);
  for (const QString& step : route->steps) {
    if (!item || PathOf(item) == current) break;
    EnsureChildren(item);
    expandItem(item);
    const QString next = ChildPath(PathOf(item), step);
    QTreeWidgetItem* found = nullptr;
    for (int i = 0; i < item->childCount() && !found; ++i) {
      if (PathOf(item->child(i)) == next) found = item->child(i);
    }
    // A step with no matching folder makes item null, which ends the loop and leaves target_
    // unset.
    item = found;
  }
  if (item && PathOf(item) == current) target_ = item;
}

void CExplorer::InitialSelect() {
  *context_.treeReady = 1;
  if (!target_) {
    FallBackToStartFolder();
    return;
  }
  lastResort_ = false;
  // Selecting runs OnCurrentItemChanged, so the folder list is filled before the launch file is
  // handled.
  setCurrentItem(target_);
  RevealItem(target_);
  if (*context_.launchMode == 2) HandleLaunchFile();
}

// Scrolled into view both ways: a deep folder's name lies far to the right of a narrow tree, so
// the view moves right just until the name ends inside it, though never past the name's start.
void CExplorer::RevealItem(QTreeWidgetItem* item) {
  scrollToItem(item);
  // The item's rectangle and the scroll range are up to date only after the pending layout has
  // run.
  executeDelayedItemsLayout();
  const QModelIndex index = indexFromItem(item);
  // visualRect is relative to the viewport; adding the scroll position gives a place that
  // scrolling does not change. With start 300, a name 150 wide and a viewport of 200, the bar goes
  // to 450 - 200 = 250. A name 260 wide would give 360, so start limits it to 300.
  const int start = visualRect(index).left() + horizontalScrollBar()->value();
  const int end = start + sizeHintForIndex(index).width();
  horizontalScrollBar()->setValue(std::max(0, std::min(end - viewport()->width(), start)));
}

void CExplorer::RevealSelection() {
  if (QTreeWidgetItem* item = currentItem()) RevealItem(item);
}

// Each failed search leads here through InitialSelect, and RefreshTree calls InitialSelect again.
// From treeRetried 0 the first failure tries Documents, the second the desktop folder with
// lastResort_ set, and a third ends the recursion.
void CExplorer::FallBackToStartFolder() {
  if (lastResort_) {
    lastResort_ = false;  // neither Documents nor the desktop folder is there: no selection
    return;
  }
  if (*context_.launchMode == 1) {
    ResetStartFolder(context_.settings, CSIDL_PERSONAL);
    *context_.currentFolder = context_.settings->lastFolder;
    *context_.treePath = context_.settings->lastTreePath;
  } else {
    *context_.currentFolder = documentsPath_;
    *context_.treePath = documentsPath_;
  }
  if (*context_.treeRetried) {
    ResetStartFolder(context_.settings, CSIDL_DESKTOPDIRECTORY);
    *context_.currentFolder = context_.settings->lastFolder;
    *context_.treePath = context_.settings->lastTreePath;
    *context_.treeRetried = 0;
    lastResort_ = true;
  } else {
    *context_.treeRetried = 1;
  }
  RefreshTree();
}

void CExplorer::HandleLaunchFile() {
  const QString file = *context_.launchFile;
  // Only a file whose image size can be read joins the work list; the signal below is sent in
  // either case.
  if (context_.imageAccess && context_.imageAccess->GetPhysicalSizeWithFallback(file, ClassifyImageFile(file))) {
    const int32_t edits = context_.settings->qualityOption == 1 ? 2 : 0;
    context_.document->m_images.AddWorkImage(file, 0, edits, edits);
  } else {
    ReportError(ErrorCode(kErrorLaunchFileUnreadable));
  }
  emit LaunchFileHandled(file);
}

void CExplorer::RefreshTree() {
  *context_.treeReady = 0;
  // clear() deletes the items, so target_ is dropped first; PopulateRoot also searches only while
  // it is null.
  target_ = nullptr;
  documentsPath_.clear();
  *context_.launchMode = 5;
  clear();
  PopulateRoot();
  // With launchMode now 5, this neither handles the launch file again nor resets the start folder
  // as mode 1 does.
  InitialSelect();
}

int CExplorer::WidthForNames() {
  executeDelayedItemsLayout();
  // The frame on both sides and a vertical scroll bar are added: 180 for the names, a frame of 1
  // and a bar of 14 give 196.
  return sizeHintForColumn(0) + 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
}

const TopFolder* CExplorer::TopFolderOf(const QTreeWidgetItem* item) const {
  while (item && item->parent() && item->parent()->parent()) item = item->parent();
  // The climb stops at the root's child above the item; the root itself has no top folder.
  if (!item || !item->parent()) return nullptr;
  const int index = item->data(0, kTopIndexRole).toInt();
  return index >= 0 && index < int(tops_.size()) ? &tops_[index] : nullptr;
}

bool CExplorer::GetSelectionPaths(QString& currentFolder, QString& treePath) const {
  const QTreeWidgetItem* item = currentItem();
  // Without a selection both outputs keep their values, so a refresh returns to the folder last
  // stored.
  if (!item) return false;
  currentFolder = PathOf(item);
  const TopFolder* top = TopFolderOf(item);
  treePath = top ? EncodeTreePath(*top, currentFolder, mounts_) : currentFolder;
  return true;
}

BOOL CExplorer::SelectedFolderExists() const {
  const QTreeWidgetItem* item = currentItem();
  if (!item || !item->parent()) return TRUE;
  const QString path = PathOf(item);
  if (!item->parent()->parent()) return IsFolder(path) ? TRUE : FALSE;  // the Desktop's own entries
  // Deeper folders are looked up by exact path in a fresh listing of their parent, not among the
  // tree's items.
  for (const FolderEntry& entry : ListFolderEntries(PathOf(item->parent()))) {
    if (entry.path == path) return TRUE;
  }
  return FALSE;
}

void CExplorer::RememberSelection() { GetSelectionPaths(*context_.currentFolder, *context_.treePath); }

void CExplorer::OnUpdate(int hint) {
  if (hint != kRefreshHint) return;
  // The selection is stored before the tree is rebuilt, because the rebuild deletes the items and
  // finds its way back by these paths.
  RememberSelection();
  RefreshTree();
}
