#pragma once

#include "catalogue/CatalogueContext.h"
#include "catalogue/ThumbList.h"
#include "imaging/DrawRequest.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CameraRawDecoder;

// A selected item whose hand-off copy could not be written, and why.
struct HandOffCopyFailure {
  const CThumbItem* item = nullptr;
  QString reason;
};
using HandOffCopyFailures = std::vector<HandOffCopyFailure>;

// The document: it holds the folder list and the work list and answers the grid, the folder
// tree and the main frame. It reads no image itself; the folder tree hands it the paths of a
// folder, and the grid forwards mouse and key input to it.
class CKestoDoc {
 public:
  explicit CKestoDoc(const CatalogueContext& context);

  // Nothing in the program changes the document's content in a way that could be saved.
  BOOL IsModified() const { return modified_; }
  void SetModifiedFlag(BOOL modified = TRUE) { modified_ = modified; }

  CThumbList m_images;

  void ClearFolderList() { m_images.ClearFolder(); }
  void AddFolderImage(const QString& path) { m_images.AddFolderImage(path); }
  // The folder list becomes the given files, in their order before the sort, then sorted.
  void FillFolderList(const QStringList& paths);

  BOOL OnThumbLButtonDown(uint32_t keyFlags, int x, int y) { return m_images.ClickSelect(keyFlags, {x, y}); }
  BOOL OnThumbRButtonDown(uint32_t keyFlags, int x, int y) { return m_images.RightClickSelect(keyFlags, {x, y}); }
  BOOL OnThumbKeyDown(int virtualKey, int repeatCount, uint32_t flags);
  BOOL OnThumbLButtonUp(uint32_t, int, int) { return FALSE; }

  // Empties the hand-off path of the first visible item of the current list and of every
  // item after it.
  void ClearHandOffPaths();
  QString MakeWorkCopyName(const QString& path) const;

  // For drawing a camera RAW picture with the image correction (codes 1, 5, 8 with
  // kDrawWithCorrection; other requests stay as they are): the picture is developed to a JPEG
  // in the work folder, corrected and turned upright there, and the request is pointed at it
  // (decoder code 4). The request's own turns stay in the request. False when no copy could
  // be made; the request is then unchanged.
  bool MakeCorrectedCopy(DrawRequest& request) const;
  // Before printing `items` (the images the job prints, no more): each camera RAW item among
  // them with the image correction applied is developed, corrected and turned into a JPEG in the
  // work folder, named as its hand-off path; every other item prints from its own file (empty
  // hand-off path).
  void PreparePrintCopies(const std::vector<CThumbItem*>& items);
  // Removes the item's developed print copy, if it has one (never the item's own file), and
  // empties its hand-off path.
  static void RemovePrintCopy(CThumbItem& item);
  // Before handing the selected items to another program: each gets as hand-off path its own
  // file when unedited (a camera RAW file only when RAWTOJPEG is 0), else a JPEG in the work
  // folder, developed, turned upright as the user sees it, corrected when asked, with its Exif.
  // Unselected items keep an empty hand-off path. `copiesMade(made, count)` hears, before the
  // first copy and after each, how many of the `count` copies are written; when it answers false
  // the copies written so far are removed, every hand-off path is emptied and this answers
  // nothing. Otherwise it answers the copies that could not be written (their hand-off paths
  // name no file), each with the reason.
  using HandOffCopyProgress = std::function<bool(int made, int count)>;
  std::optional<HandOffCopyFailures> PrepareHandOffCopies(const HandOffCopyProgress& copiesMade = {});
  // The camera decoder that develops RAW pictures for the preparations above; none set makes
  // those items keep an empty hand-off path.
  void SetCameraDecoder(CameraRawDecoder* camera) { camera_ = camera; }
  // By the sort order of the settings.
  void SortCurrentList();

 private:
  // Each answers why the copy could not be written; "" when it was.
  QString MakeHandOffCopy(CThumbItem& item);
  QString HandOffDevelopedRaw(const CThumbItem& item);
  QString HandOffEditedPicture(CThumbItem& item);

  CatalogueContext context_;
  BOOL modified_ = FALSE;
  CameraRawDecoder* camera_ = nullptr;
};
