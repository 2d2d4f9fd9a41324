#pragma once

#include "catalogue/CatalogueContext.h"
#include "catalogue/ThumbList.h"

#include <QString>
#include <QStringList>

#include <cstdint>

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
  // By the sort order of the settings.
  void SortCurrentList();

 private:
  CatalogueContext context_;
  BOOL modified_ = FALSE;
};
