// The preview window as the main frame opens it, and what the preview asks of the frame.
#include "app/KestoApp.h"
#include "app/ResString.h"
#include "catalogue/KestoDoc.h"
#include "catalogue/ThumbView.h"
#include "catalogue/ThumbnailSharing.h"
#include "imaging/ImageInfoDlg.h"
#include "mainwnd/CommandIds.h"
#include "mainwnd/MainFrame.h"
#include "viewer/PreviewDlg.h"

void CMainFrame::OpenPreview() {
  if (!InWorkListMode() || !Document()) return;
  {
    CPreviewDlg preview(app_, *this, this);
    preview.DoModal();
  }
  UpdateCommandStates(false);
}

CThumbList* CMainFrame::PreviewImages() { return Document() ? &Document()->m_images : nullptr; }

// The thumbnail follows the preview's edits: a corrected one is drawn afresh from the file, an
// uncorrected one comes back from the copy kept at the first edit, and an image the preview
// found unreadable gets the grid's placeholder.
void CMainFrame::RefreshItemThumbnail(CThumbItem& item) {
  CThumbGrid& grid = thumbView_->Grid();
  KeepUneditedThumbnail(item);
  if (item.decoderCode == 0) {
    grid.PlaceThumbnail(item);
    grid.RenderThumbnail(item);
  } else if (item.appliedEdits & kEditCorrected) {
    RenderCorrectedThumbnail(item);
  } else {
    RestoreUneditedThumbnail(item);
  }
  grid.DrawCell(item, FALSE, FALSE);
  grid.DrawThumbnails(&item);
  thumbView_->viewport()->repaint(CellInViewport(item));
}

bool CMainFrame::CanPrintSingleImage() const { return printerAvailable_ && printSingleImage_ != nullptr; }

void CMainFrame::PrintSingleImage(CThumbItem& item, QWidget* parent) {
  if (!CanPrintSingleImage()) return;
  printSingleImage_(item, parent);
  ShowPrinterText();
}

bool CMainFrame::CanShowImageInformation() const { return Document() != nullptr; }

void CMainFrame::ShowImageInformation(CThumbItem& item, QWidget* parent) {
  CImageInfoDlg dialog(Document(), parent);
  dialog.SetItem(&item);
  dialog.DoModal();
}

void CMainFrame::RunHelpCommand() { OnCommand(cmd::kHelp); }
