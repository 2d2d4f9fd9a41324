/*
 * Runs the settings dialog on a private copy of the settings record. Create builds the form from a
 * resource template, OnInitDialog fills copy_ and the controls, and ConnectControls then ties the
 * clicks to copy_. OnOK alone carries the edited fields into the shared record, so Cancel simply
 * drops the copy. Deleting temporary files stands apart: it acts on the work folder at once, and
 * Cancel does not undo it. Controls are looked up by numeric id, and one that is not found is
 * skipped.
 */
#include "mainwnd/EnvironmentDlg.h"

#include "app/ErrorReport.h"
#include "app/FileUtils.h"
#include "app/MessageBox.h"
#include "app/ResString.h"
#include "app/TemporaryFiles.h"
#include "platform/profile/PrivateProfile.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>

namespace {
constexpr int kTemplateId = 206;
constexpr int kIconId = 128;
// The control ids must match those of the template: a wrong id leaves its control unfilled and
// unconnected without an error.
constexpr int kLastFolderButton = 2002;
constexpr int kFixedFolderButton = 2003;
constexpr int kBrowseButton = 2004;
constexpr int kFixedFolderEdit = 2005;
constexpr int kCorrectionCheck = 2007;
constexpr int kRawToJpegCheck = 2009;
constexpr int kJpegCheck = 2017;
constexpr int kKdrCheck = 2018;
constexpr int kTiffCheck = 2019;
constexpr int kKd2Check = 2023;
constexpr int kDeleteButton = 2024;
constexpr int kTemporarySizeLabel = 2025;
constexpr int kOkButton = 1;
constexpr int kCancelButton = 2;
constexpr uint16_t kErrorDeleteQuestion = 17;
constexpr uint32_t kFolderRefusedStringId = 5220;
constexpr uint32_t kTemporarySizeStringId = 5221;
constexpr int kStartInLastFolder = 0;
constexpr int kStartInFixedFolder = 1;

// The settings file keeps a path on one line, unquoted and at most 259 characters: anything
// else would come back cut or changed, and the start would quietly fall back to Documents.
bool SettingsCanHoldPath(const QString& path) {
  // The comparison is strict: with the limit of 259 named above, a path of 259 UTF-16 units passes
  // and one of 260 is refused. Comparing with trimmed() refuses a blank at either end, as in
  // "/data/photos ".
  return path.size() < kProfileBufferCapacity && !path.contains('\n') && !path.contains('\r') &&
         path == path.trimmed();
}

}  // namespace

// The settings are held by reference, so the record must outlive this object. No widget exists
// until Create.
CEnvironmentDlg::CEnvironmentDlg(AppSettings& settings, const QString& workDir, QWidget* parent)
    : settings_(settings), workDir_(workDir), parent_(parent) {}

// Defined here because unique_ptr needs the complete QWidget to delete it, and the header only
// forward-declares that class.
CEnvironmentDlg::~CEnvironmentDlg() = default;

QDialog* CEnvironmentDlg::Dialog() const { return qobject_cast<QDialog*>(form_.get()); }

bool CEnvironmentDlg::Create() {
  const ResourceLibrary* library = CurrentResources();
  if (!library) return false;
  form_.reset(CreateFromDialogTemplate(*library, kTemplateId, parent_));
  // A form whose root is not a QDialog counts as a failure too, and is dropped here.
  if (!Dialog()) {
    form_.reset();
    return false;
  }
  Dialog()->setWindowIcon(LoadResourceIcon(*library, kIconId));
  OnInitDialog();
  ConnectControls();
  return true;
}

int CEnvironmentDlg::DoModal() {
  // -1 cannot be mistaken for a dialog result: QDialog gives 0 for rejected and 1 for accepted.
  if (!Create()) return -1;
  return Dialog()->exec();
}

void CEnvironmentDlg::OnInitDialog() {
  // Copied afresh, so edits left over from a cancelled run are not shown again.
  copy_ = settings_;
  if (auto* edit = qobject_cast<QLineEdit*>(FindControl(form_.get(), kFixedFolderEdit))) {
    // Read-only because a path may enter copy_ only through OnBrowse, which checks that the
    // settings file can hold it.
    edit->setReadOnly(true);
    edit->setText(copy_.fixedFolder);
  }
  // Any startRule other than 0 shows as the fixed folder; the number in copy_ stays as it was
  // until one of the two buttons is clicked.
  const bool lastFolder = copy_.startRule == kStartInLastFolder;
  SetCheck(kLastFolderButton, lastFolder);
  SetCheck(kFixedFolderButton, !lastFolder);
  EnableFixedFolder(!lastFolder);
  // Only a stored 1 shows as checked. A stored 2 would show unchecked and still be 2 after OK,
  // unless the box is clicked.
  SetCheck(kCorrectionCheck, copy_.qualityOption == 1);
  SetCheck(kRawToJpegCheck, copy_.rawConversion == 1);
  SetCheck(kJpegCheck, copy_.showJpeg == 1);
  SetCheck(kKdrCheck, copy_.showKdr == 1);
  SetCheck(kKd2Check, copy_.showKd2 == 1);
  SetCheck(kTiffCheck, copy_.showTiff == 1);
  ShowTemporaryFilesSize();
}

// setChecked does not emit clicked, so filling the controls never runs the handlers that change
// copy_.
void CEnvironmentDlg::SetCheck(int controlId, int value) {
  if (auto* button = qobject_cast<QAbstractButton*>(FindControl(form_.get(), controlId))) button->setChecked(value);
}

// The start-folder pair is exclusive: exactly one is checked, and clicking the checked one
// changes nothing.
void CEnvironmentDlg::ConnectControls() {
  for (const auto& [controlId, mode] : {std::pair{kLastFolderButton, kStartInLastFolder},
                                        std::pair{kFixedFolderButton, kStartInFixedFolder}}) {
    if (auto* button = qobject_cast<QAbstractButton*>(FindControl(form_.get(), controlId))) {
      button->setAutoExclusive(true);
      // The capture is written mode = mode because C++17 lambdas cannot capture a structured
      // binding by its name.
      QObject::connect(button, &QAbstractButton::clicked, Dialog(), [this, mode = mode] { OnStartRuleChosen(mode); });
    }
  }
  BindCheckBox(kCorrectionCheck, copy_.qualityOption);
  BindCheckBox(kRawToJpegCheck, copy_.rawConversion);
  BindCheckBox(kJpegCheck, copy_.showJpeg);
  BindCheckBox(kKdrCheck, copy_.showKdr);
  BindCheckBox(kKd2Check, copy_.showKd2);
  BindCheckBox(kTiffCheck, copy_.showTiff);
  if (auto* browse = qobject_cast<QAbstractButton*>(FindControl(form_.get(), kBrowseButton)))
    QObject::connect(browse, &QAbstractButton::clicked, Dialog(), [this] { OnBrowse(); });
  if (auto* erase = qobject_cast<QAbstractButton*>(FindControl(form_.get(), kDeleteButton)))
    QObject::connect(erase, &QAbstractButton::clicked, Dialog(), [this] { OnDeleteTemporaryFiles(); });
  if (auto* ok = qobject_cast<QAbstractButton*>(FindControl(form_.get(), kOkButton)))
    QObject::connect(ok, &QAbstractButton::clicked, Dialog(), [this] { OnOK(); });
  if (auto* cancel = qobject_cast<QAbstractButton*>(FindControl(form_.get(), kCancelButton)))
    QObject::connect(cancel, &QAbstractButton::clicked, Dialog(), &QDialog::reject);
}

// The lambda keeps a reference to a field of copy_. That holds because copy_ is assigned to but
// never moved, and form_, declared after it, is destroyed first.
void CEnvironmentDlg::BindCheckBox(int controlId, int32_t& setting) {
  if (auto* box = qobject_cast<QAbstractButton*>(FindControl(form_.get(), controlId)))
    QObject::connect(box, &QAbstractButton::clicked, Dialog(), [&setting](bool checked) { setting = checked ? 1 : 0; });
}

void CEnvironmentDlg::OnStartRuleChosen(int mode) {
  copy_.startRule = mode;
  SetCheck(kLastFolderButton, mode == kStartInLastFolder);
  SetCheck(kFixedFolderButton, mode == kStartInFixedFolder);
  EnableFixedFolder(mode == kStartInFixedFolder);
}

// Only the controls are disabled; the path stays in copy_, so switching back to the fixed folder
// finds it again.
void CEnvironmentDlg::EnableFixedFolder(bool enabled) {
  for (int controlId : {kBrowseButton, kFixedFolderEdit}) {
    if (QWidget* control = FindControl(form_.get(), controlId)) control->setEnabled(enabled);
  }
}

// The chooser opens at the Documents folder, whatever the fixed folder is now.
void CEnvironmentDlg::OnBrowse() {
  const QString chosen = QFileDialog::getExistingDirectory(Dialog(), LoadResString(kAppTitleStringId),
                                                           GetSpecialFolderPath(CSIDL_PERSONAL));
  // An empty result means that the chooser was cancelled.
  if (chosen.isEmpty()) return;
  if (!SettingsCanHoldPath(chosen)) {
    CurrentMessageBoxPresenter().Show(Dialog(), FormatResText(LoadResString(kFolderRefusedStringId), {chosen}),
                                      LoadResString(kAppTitleStringId), MB_OK | MB_ICONEXCLAMATION);
    // The former fixed folder stays in force, and the user may browse again.
    return;
  }
  copy_.fixedFolder = chosen;
  if (auto* edit = qobject_cast<QLineEdit*>(FindControl(form_.get(), kFixedFolderEdit))) edit->setText(chosen);
}

void CEnvironmentDlg::OnDeleteTemporaryFiles() {
  if (ReportError(ErrorCode(kErrorDeleteQuestion)) != IDYES) return;
  DeleteTemporaryFiles(workDir_);
  // Measured again instead of shown as zero, so files that are still there are counted.
  ShowTemporaryFilesSize();
}

void CEnvironmentDlg::ShowTemporaryFilesSize() {
  auto* label = qobject_cast<QLabel*>(FindControl(form_.get(), kTemporarySizeLabel));
  if (!label) return;
  const TemporaryFilesSize size = MeasureTemporaryFiles(workDir_);
  // Rounded up to whole units of 1024 bytes: 0 bytes give 0, 1 byte gives 1, 1024 give 1 and 1025
  // give 2.
  const QString kib = QString::number((size.bytes + 1023) / 1024);
  label->setText(FormatResText(LoadResString(kTemporarySizeStringId), {QString::number(size.count), kib}));
}

// Only what the dialog edits goes back; the rest of the record stays as it is now.
void CEnvironmentDlg::OnOK() {
  settings_.fixedFolder = copy_.fixedFolder;
  settings_.thumbnailSize = copy_.thumbnailSize;
  settings_.qualityOption = copy_.qualityOption;
  settings_.rawConversion = copy_.rawConversion;
  settings_.startRule = copy_.startRule;
  settings_.showJpeg = copy_.showJpeg;
  settings_.showKdr = copy_.showKdr;
  settings_.showTiff = copy_.showTiff;
  settings_.spareType5 = copy_.spareType5;
  settings_.spareType6 = copy_.spareType6;
  settings_.showKd2 = copy_.showKd2;
  // Accepted last, so a caller that sees QDialog::Accepted finds the record already updated.
  Dialog()->accept();
}
