/*
 * Connects the document's calls to its image list and supplies the sort order and work folder from
 * the context it was built with.
 */
#include "catalogue/KestoDoc.h"

#include "catalogue/SortOrder.h"
#include "catalogue/WorkCopyName.h"

CKestoDoc::CKestoDoc(const CatalogueContext& context) : m_images(context), context_(context) {}

void CKestoDoc::FillFolderList(const QStringList& paths) {
  ClearFolderList();
  for (const QString& path : paths) AddFolderImage(path);
  SortCurrentList();
}

BOOL CKestoDoc::OnThumbKeyDown(int virtualKey, int, uint32_t) {
  m_images.KeyNavigate(virtualKey);
  return TRUE;
}

void CKestoDoc::ClearHandOffPaths() {
  for (CThumbItem* item = m_images.FirstCurrent(); item; item = item->next) item->handOffPath.clear();
}

QString CKestoDoc::MakeWorkCopyName(const QString& path) const {
  // The leading :: is needed: inside the class the member of the same name hides the free function
  // with two parameters.
  return ::MakeWorkCopyName(path, *context_.workDir);
}

void CKestoDoc::SortCurrentList() { SortVisibleItems(m_images.CurrentChain(), context_.settings->sortOrder); }
