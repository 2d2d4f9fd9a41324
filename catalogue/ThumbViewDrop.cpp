// Files dropped on the thumbnail view from a file manager join the work list.
#include "app/ErrorReport.h"
#include "app/FileDropAction.h"
#include "catalogue/CatalogueLog.h"
#include "catalogue/GridDragToken.h"
#include "catalogue/KestoDoc.h"
#include "catalogue/ThumbView.h"
#include "imaging/ClassifyImageFile.h"
#include "imaging/ImageAccess.h"
#include "mainwnd/DlgMSGBox.h"
#include "platform/base/FileUrl.h"
#include "platform/base/NativeName.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace {

constexpr uint16_t kNoImageDropped = 22;
// Longer paths never reach the program whole; they are no image it can take.
constexpr int kMaxDroppedPathLength = 259;

// The grid's own drag carries the selected pictures as files too: dropped back on the grid it
// adds nothing.
bool CarriesFiles(const QMimeData* data) {
  if (!data || !data->hasUrls() || IsGridDragToken(data)) return false;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return true;
  }
  return false;
}

// Files are taken as copies or links, whatever the source proposes; a source that offers
// neither is refused.
bool AcceptFiles(QDropEvent* event) {
  const Qt::DropAction action = FileDropAction(event->possibleActions());
  if (!CarriesFiles(event->mimeData()) || action == Qt::IgnoreAction) {
    event->ignore();
    return false;
  }
  event->setDropAction(action);
  event->accept();
  return true;
}

}  // namespace

void CThumbView::dragEnterEvent(QDragEnterEvent* event) { AcceptFiles(event); }

void CThumbView::dragMoveEvent(QDragMoveEvent* event) { AcceptFiles(event); }

void CThumbView::dropEvent(QDropEvent* event) {
  if (!AcceptFiles(event)) return;
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls()) {
    if (url.isLocalFile()) paths << LocalPathOfUrl(url);
  }
  OnDropFiles(paths);
}

void CThumbView::OnDropFiles(const QStringList& paths) {
  window()->raise();
  window()->activateWindow();
  if (ViewMode() != kWorkListMode || !context_.document) return;
  bool anyImage = false, anyAdded = false;
  DuplicateQuestion question(this);
  for (const QString& path : paths) {
    if (path.size() > kMaxDroppedPathLength) {
      qCWarning(lcCatalogue).noquote() << "dropped file left out, its path is too long:" << DisplayName(path);
      continue;
    }
    if (!context_.imageAccess->GetPhysicalSizeWithFallback(path, ClassifyImageFile(path))) {
      qCWarning(lcCatalogue).noquote() << "dropped file left out, no decoder reads it:" << DisplayName(path);
      continue;
    }
    anyImage = true;
    if (AddDroppedFile(path, question)) anyAdded = true;
  }
  if (anyAdded) {
    emit WorkListFilesAdded();
  } else if (!anyImage) {
    ReportError(ErrorCode(kNoImageDropped));
  }
}

// Adds the image unless it is in the work list already and the user, asked or by an answer
// given earlier in the same drop, declines. New items take the correction flag from the
// settings.
bool CThumbView::AddDroppedFile(const QString& path, DuplicateQuestion& question) {
  if (!question.Admits(path, [&] { return IsInWorkList(path); })) return false;
  const int32_t edits = context_.settings->qualityOption == 1 ? kEditCorrected : 0;
  context_.document->m_images.AddWorkImage(path, 0, edits, edits);
  return true;
}

// As a walk of the work list from its first visible item would, the lookup leaves the list's
// cursor on the first item found, or on none: where it stops decides where the next added item
// is linked in.
bool CThumbView::IsInWorkList(const QString& path) {
  CThumbList& images = context_.document->m_images;
  CThumbChain& workList = images.WorkList();
  const std::vector<CThumbItem*> held = images.WorkItemsWithPath(path);
  CThumbItem* first = held.empty() ? nullptr : held.front();
  // Several only when the user let duplicates in: which comes first needs the chain's order.
  if (held.size() > 1) {
    for (CThumbItem* item : workList.Visible()) {
      if (std::find(held.begin(), held.end(), item) != held.end()) {
        first = item;
        break;
      }
    }
  }
  workList.SetCursor(first);
  return first != nullptr;
}
