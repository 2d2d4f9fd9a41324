// The print dialog's page preview: the picture the user is looking at, on the page the job
// will print it on, with its printed size and resolution.

#include "printing/PrintConfigDlg.h"

#include "app/ResString.h"
#include "catalogue/KestoDoc.h"
#include "catalogue/ThumbItem.h"
#include "imaging/ImageAccess.h"
#include "platform/spooler/PrinterDC.h"
#include "printing/PagePlan.h"
#include "printing/PagePreview.h"
#include "printing/PrintJob.h"
#include "printing/PrintJobHost.h"
#include "printing/PrinterDriver.h"

#include <QDialog>
#include <QLabel>

#include <algorithm>

using namespace pcd;

namespace {

// Below this a print shows its pixels.
constexpr double kLowestSharpPpi = 150;

QString Number(double value) { return QString::number(value, 'f', value < 100 ? 1 : 0); }

// The grid's thumbnail of the picture, as stored before the item's own turns.
QImage ThumbnailOf(const CThumbItem& item) {
  if (!item.thumbDC || !item.thumbDC->Surface()) return {};
  const QImage& surface = *item.thumbDC->Surface();
  const RECT& shown = item.thumbRect;
  // Clipped to the surface, so the copy never takes in pixels outside it. If nothing is left, the
  // whole surface is used.
  const QRect inside = QRect(shown.left, shown.top, shown.Width(), shown.Height()) & surface.rect();
  return inside.isEmpty() ? surface : surface.copy(inside);
}

}  // namespace

// Takes its list from ImagesToPrint, as the job does, so both go through the pictures in the same
// order. The list is built anew at each call, so an index into it must be checked again before
// use.
std::vector<CThumbItem*> CPrintConfigDlg::PreviewImages() const {
  CKestoDoc* document = m_host ? m_host->PrintDocument() : nullptr;
  if (!document) return {};
  std::vector<CThumbItem*> images = ImagesToPrint(*document, m_singleImage);
  // The job passes over decoderCode 0 as well. An empty imageRect gives no proportions to lay out
  // on a page.
  std::erase_if(images, [](const CThumbItem* item) { return item->decoderCode == 0 || item->imageRect.IsEmpty(); });
  return images;
}

void CPrintConfigDlg::StartPreviewAtFocus() {
  const std::vector<CThumbItem*> images = PreviewImages();
  const auto focused = std::find_if(images.begin(), images.end(), [](const CThumbItem* item) { return item->focused; });
  m_previewIndex = focused == images.end() ? 0 : static_cast<int>(focused - images.begin());
}

void CPrintConfigDlg::StepPreview(int step) {
  const int count = static_cast<int>(PreviewImages().size());
  // Adding count keeps a step back from going negative: with 5 pictures, index 0 and step -1 give
  // (0 - 1 + 5) % 5 = 4, the last one. This holds for steps down to -count.
  if (count > 0) m_previewIndex = (m_previewIndex + step + count) % count;
  ShowPreview();
}

void CPrintConfigDlg::ShowPreview() {
  auto* preview = window_ ? window_->findChild<PagePreview*>(kPreviewName) : nullptr;
  auto* info = window_ ? window_->findChild<QLabel*>(kPreviewInfoName) : nullptr;
  if (!preview || !info) return;
  const std::vector<CThumbItem*> images = PreviewImages();
  // The list may have become shorter since the index was set. For an empty list the upper bound is
  // held at 0, as std::clamp needs its bounds in order.
  m_previewIndex = std::clamp(m_previewIndex, 0, std::max(0, static_cast<int>(images.size()) - 1));
  for (const char* name : {kPreviewPreviousName, kPreviewNextName})
    if (auto* button = window_->findChild<QWidget*>(name)) button->setEnabled(images.size() > 1);
  const std::unique_ptr<PrinterDC> dc =
      m_driver && m_driver->DevMode() ? CreateDCW({}, m_driver->PrinterName(), {}, m_driver->DevMode()) : nullptr;
  PlannedPage page;
  // The order of the tests matters: the list is indexed only when it is not empty, and the DC is
  // used only when it exists. A DC also means m_driver is set, which PlanCurrentPage relies on.
  if (images.empty() || !dc || !PlanCurrentPage(*images[m_previewIndex], *dc, &page)) {
    preview->ShowNothing();
    info->setText(LoadResString(kPreviewNothingStringId));
    return;
  }
  const CThumbItem& item = *images[m_previewIndex];
  preview->ShowPage(page, ThumbnailOf(item));
  info->setText(PreviewText(item, page, static_cast<int>(images.size())));
}

bool CPrintConfigDlg::PlanCurrentPage(const CThumbItem& item, const PrinterDC& dc, PlannedPage* page) {
  // Values 3 and 6 both count as borderless, the same test PrintOne makes; with another test the
  // preview would plan a different page from the job.
  const int32_t borderless = ReadInt(zrpd::kBorderless);
  int32_t largest[2] = {0, 0}, smallest[2] = {0, 0};
  m_driver->GetItem(zrpd::kCustomSizeMaximum, largest);
  m_driver->GetItem(zrpd::kCustomSizeMinimum, smallest);
  return PlanPage(item, dc, m_layoutMode, m_scalePercent, borderless == 3 || borderless == 6, m_orientOption,
                  {largest[0], largest[1]}, {smallest[0], smallest[1]}, page);
}

// "Picture 2 of 5", the printed size in millimetres and inches, the pixels per inch it prints
// at, and a warning below 150.
QString CPrintConfigDlg::PreviewText(const CThumbItem& item, const PlannedPage& page, int count) {
  // Device pixels over the printer's resolution: 2400 pixels at 600 dpi are 4 inches, shown as
  // "102" mm and "4.0" inches.
  const double widthInches = double(page.picture.Width()) / page.dpiX;
  const double heightInches = double(page.picture.Height()) / page.dpiY;
  QStringList lines;
  lines << FormatResText(LoadResString(kPreviewPictureStringId), {QString::number(m_previewIndex + 1), QString::number(count)});
  lines << FormatResText(LoadResString(kPreviewSizeStringId),
                         {Number(widthInches * 25.4), Number(heightInches * 25.4), Number(widthInches), Number(heightInches)});
  // The picture's pixels as the grid shows it, then as it lies on the page.
  const SIZE pixels = m_host->PrintImages().GetPixelSize(item.path, item.decoderCode, item.pageIndex);
  // After an odd number of quarter turns the picture's height runs across the page: 6000 x 4000
  // pixels count as 4000 across, which over 8 inches makes 500 ppi.
  const int32_t across = page.quarterTurns % 2 ? pixels.cy : pixels.cx;
  if (across > 0 && widthInches > 0) {
    const double ppi = across / widthInches;
    // Cut off, not rounded: 149.9 is below the limit and shows as 149, where rounding would put
    // 150 beside the warning.
    const QString resolution = QString::number(static_cast<int>(ppi));
    lines << FormatResText(LoadResString(ppi < kLowestSharpPpi ? kPreviewLowPpiStringId : kPreviewPpiStringId), {resolution});
  }
  return lines.join('\n');
}
