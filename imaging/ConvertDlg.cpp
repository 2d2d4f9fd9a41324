/*
 * Runs the conversion dialog for the images selected in the document's current list. DoModal
 * builds the form from a resource template, binds its controls, fills them and then waits in the
 * dialog's event loop. OK resolves and prepares the target folder, copies what the conversion
 * needs from each selected item, and passes these copies to RunConversion. The dialog closes
 * itself as accepted only after a run without failure or cancellation; otherwise it stays open
 * with the user's settings.
 */
#include "imaging/ConvertDlg.h"

#include "app/ErrorReport.h"
#include "app/FileUtils.h"
#include "app/PathParts.h"
#include "app/ResString.h"
#include "app/WaitCursor.h"
#include "catalogue/KestoDoc.h"
#include "imaging/ConversionFolder.h"
#include "imaging/ConversionRun.h"
#include "imaging/SaveParameters.h"
#include "platform/base/NativeName.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QSlider>
#include <QTableWidget>

#include <algorithm>
#include <memory>

namespace {
constexpr int kFormId = 212;
constexpr int kIconId = 128;
constexpr int kOkButton = 1;
constexpr int kCancelButton = 2;
constexpr int kFileList = 2300;
constexpr int kFolderEdit = 2303;
constexpr int kBrowseButton = 2304;
constexpr int kFormatCombo = 2307;
constexpr int kQualitySlider = 2308;
constexpr int kQualityControls[] = {2306, 2308, 2309, 2310};
// Indexed by the combo box position, which OnOK casts to ExportFormat, so the texts must stay in
// the order of that enum.
constexpr uint32_t kFormatTexts[] = {5180, 5181, 5182};
constexpr uint32_t kBrowseTitle = 5188;
constexpr uint16_t kErrorTargetFolder = 20;
constexpr uint16_t kErrorTargetFolderNotWritable = 28;
constexpr uint16_t kErrorConversion = 21;

// The developed 16-bit TIFF comes straight from the RAW file, so it is offered only when every
// image is a RAW file without edits on it (turns are still applied afterwards).
bool OffersDevelopedTiff(const std::vector<CThumbItem*>& items) {
  // One edited or non-RAW image withdraws the format for the whole selection. An empty selection
  // passes, as all_of is true for no elements.
  return std::all_of(items.begin(), items.end(),
                     [](const CThumbItem* item) { return IsCameraRawCode(item->decoderCode) && item->appliedEdits == 0; });
}

// The worker thread reads this copy instead of the item, which belongs to the document and may
// change during the run.
ExportSource SnapshotOf(const CThumbItem& item) {
  return {item.path, item.decoderCode, item.quarterTurns, item.appliedEdits, item.shootingInfo};
}

}  // namespace

CConvertDlg::CConvertDlg(CKestoDoc& document, QString workDir, QWidget* parent)
    : document_(document), workDir_(std::move(workDir)), parent_(parent) {}

// Answers -1 when the resources, the form or a required control are missing, otherwise the
// dialog's own result.
int CConvertDlg::DoModal() {
  const ResourceLibrary* library = CurrentResources();
  if (!library) return -1;
  std::unique_ptr<QWidget> form(CreateFromDialogTemplate(*library, kFormId, parent_));
  dialog_ = qobject_cast<QDialog*>(form.get());
  // Binding comes before OnInitDialog, which uses the control pointers without checking them.
  if (!dialog_ || !BindControls()) return -1;
  dialog_->setWindowIcon(LoadResourceIcon(*library, kIconId));
  OnInitDialog();
  const int result = dialog_->exec();
  // The form is destroyed on return, so the pointer into it is cleared after the dialog has
  // closed.
  dialog_ = nullptr;
  return result;
}

// Only the controls the dialog cannot work without are required here; the file list, the quality
// labels and the Cancel button are looked up where they are used and may be absent.
bool CConvertDlg::BindControls() {
  folderEdit_ = qobject_cast<QLineEdit*>(FindControl(dialog_, kFolderEdit));
  formatCombo_ = qobject_cast<QComboBox*>(FindControl(dialog_, kFormatCombo));
  qualitySlider_ = qobject_cast<QSlider*>(FindControl(dialog_, kQualitySlider));
  auto* ok = qobject_cast<QAbstractButton*>(FindControl(dialog_, kOkButton));
  auto* browse = qobject_cast<QAbstractButton*>(FindControl(dialog_, kBrowseButton));
  if (!folderEdit_ || !formatCombo_ || !qualitySlider_ || !ok || !browse) return false;
  QObject::connect(ok, &QAbstractButton::clicked, dialog_, [this] { OnOK(); });
  QObject::connect(browse, &QAbstractButton::clicked, dialog_, [this] { OnBrowse(); });
  QObject::connect(formatCombo_, &QComboBox::currentIndexChanged, dialog_, [this] { OnFormatChange(); });
  return true;
}

void CConvertDlg::OnInitDialog() {
  const std::vector<CThumbItem*> items = SelectedImages();
  // The developed TIFF is the last entry, so leaving it out does not shift the positions of the
  // other two.
  const int formats = OffersDevelopedTiff(items) ? 3 : 2;
  for (int format = 0; format < formats; ++format) formatCombo_->addItem(LoadResString(kFormatTexts[format]));
  folderEdit_->setText(GetSpecialFolderPath(CSIDL_PERSONAL));
  formatCombo_->setCurrentIndex(static_cast<int>(ExportFormat::Jpeg));
  qualitySlider_->setRange(0, kQualityPositions - 1);
  qualitySlider_->setValue(kDefaultQualityPosition);
  if (auto* list = qobject_cast<QTableWidget*>(FindControl(dialog_, kFileList))) {
    list->setColumnCount(1);
    list->horizontalHeader()->setStretchLastSection(true);
    list->setRowCount(static_cast<int>(items.size()));
    for (int row = 0; row < list->rowCount(); ++row)
      list->setItem(row, 0, new QTableWidgetItem(DisplayName(GetFileNamePart(items[row]->path))));
  }
  // Called directly because setCurrentIndex sends no signal when the index is already the current
  // one.
  OnFormatChange();
}

void CConvertDlg::OnFormatChange() {
  // Quality applies to JPEG alone, so the slider and the controls around it are disabled for the
  // TIFF formats.
  const bool jpeg = formatCombo_->currentIndex() == static_cast<int>(ExportFormat::Jpeg);
  for (int control : kQualityControls) {
    if (QWidget* widget = FindControl(dialog_, control)) widget->setEnabled(jpeg);
  }
}

void CConvertDlg::OnBrowse() {
  const QString picked = QFileDialog::getExistingDirectory(dialog_, LoadResString(kBrowseTitle),
                                                           ResolveTargetFolder(folderEdit_->text()),
                                                           QFileDialog::ShowDirsOnly);
  // A cancelled folder dialog returns an empty string, and the typed folder then stays.
  if (!picked.isEmpty()) folderEdit_->setText(picked);
}

void CConvertDlg::OnOK() {
  ConversionOptions options;
  options.format = static_cast<ExportFormat>(formatCombo_->currentIndex());
  options.qualityPosition = qualitySlider_->value();
  options.folder = ResolveTargetFolder(folderEdit_->text());
  options.workDir = workDir_;
  TargetFolderCheck folder;
  {
    // The inner block ends the wait cursor before an error message can appear; creating and
    // testing the folder may take time on a slow drive.
    WaitCursor wait;
    folder = PrepareTargetFolder(options.folder);
  }
  if (folder.state == TargetFolderState::NotCreated) {
    ReportError(ErrorCode(kErrorTargetFolder));
    return;
  }
  if (folder.state == TargetFolderState::NotWritable) {
    ReportError(ErrorCode(kErrorTargetFolderNotWritable), options.folder, folder.reason);
    return;
  }
  // The selection is read afresh, and items and sources are filled in the same order, so one index
  // names the same image in both.
  const std::vector<CThumbItem*> items = SelectedImages();
  std::vector<ExportSource> sources;
  for (const CThumbItem* item : items) sources.push_back(SnapshotOf(*item));
  const auto* cancel = qobject_cast<QAbstractButton*>(FindControl(dialog_, kCancelButton));
  const ConversionReport report =
      RunConversion(sources, options, dialog_, cancel ? cancel->text() : QString(), [&](int index) {
        // The list may have changed during the run, so the item is looked up before it is written
        // to. Only images already written lose their pending edits: if the second of three fails,
        // the first is cleared and the other two keep theirs.
        if (StillListed(items[index])) items[index]->pendingEdits = 0;
      });
  if (report.failedIndex >= 0) {
    // The name comes from the copied sources, which stay valid even if the item has left the list.
    ReportError(ErrorCode(kErrorConversion), GetFileNamePart(sources[report.failedIndex].path), report.reason);
    return;
  }
  // After a failure or a cancellation, another OK converts the whole selection again from its
  // first image.
  if (!report.cancelled) dialog_->accept();
}

// The pointers still belong to the document; the order is that of the visible list.
std::vector<CThumbItem*> CConvertDlg::SelectedImages() const {
  std::vector<CThumbItem*> items;
  for (CThumbItem* item : document_.m_images.CurrentChain().Visible()) {
    if (item->selected) items.push_back(item);
  }
  return items;
}

bool CConvertDlg::StillListed(const CThumbItem* item) const {
  for (const CThumbItem* listed : document_.m_images.CurrentChain().Visible()) {
    // Compares addresses only, so the pointer passed in is never followed and may belong to an
    // item that is gone.
    if (listed == item) return true;
  }
  return false;
}
