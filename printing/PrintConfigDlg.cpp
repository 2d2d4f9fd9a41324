/*
 * Runs the print dialog's window from loading to closing and keeps the state that outlives it.
 * DoModal loads the form, attaches the event object and calls OnInitDialog, which settles the
 * printer, reads the driver's values, builds the option lists and fills the combos before the
 * window is executed. The driver object holds the settings being edited, the snapshot holds what
 * OnCancel puts back. The m_savedSel fields carry the driver's values into the combos, so
 * LoadCurrentValues has to run before FillAllCombos.
 */
#include "printing/PrintConfigDlg.h"
#include "printing/PrintOptionLists.h"
#include "printing/PrinterDriver.h"

#include "app/ErrorReport.h"
#include "app/ResString.h"
#include "app/WaitCursor.h"
#include "mainwnd/EditEx.h"
#include "mainwnd/SpinButtonEx.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"
#include "platform/spooler/Spooler.h"
#include "printing/OptionCombo.h"
#include "printing/OptionDriver.h"
#include "printing/CroppedAtScale.h"
#include "printing/PagePreview.h"
#include "printing/PrintConfigEvents.h"
#include "printing/PrintImagePage.h"
#include "printing/PrintJob.h"
#include "printing/PrintJobHost.h"
#include "platform/spooler/PrinterDC.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QUiLoader>

using namespace pcd;
using namespace zrpd;

namespace {

constexpr int kTemplateId = 207;
constexpr uint16_t kErrorNoSupportedPrinter = 16;
constexpr int32_t kFullPaperFilter = 0x1FF;
// The layout pictures in image-list order and the static each one goes to.
constexpr int kLayoutBitmaps[] = {553, 552, 555, 554, 557, 556, 559, 558};
constexpr int kLayoutStatics[] = {kOrientation1Borderless, kOrientation1Bordered, kOrientation2Borderless,
                                  kOrientation2Bordered,   kLayout1Bordered,      kLayout2Bordered,
                                  kLayout1Borderless,      kLayout2Borderless};

// Forms name the numeric field and its arrows by class; the generic loader knows only Qt's own
// widgets.
class PrintConfigLoader : public QUiLoader {
 public:
  // Widgets made here need their object name set by hand, or a lookup by name would miss them; the
  // base version names the ones it makes.
  QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override {
    QWidget* widget = nullptr;
    if (className == QLatin1String("CEditEx")) widget = new CEditEx(parent);
    if (className == QLatin1String("CSpinButtonEx")) widget = new CSpinButtonEx(parent);
    if (className == QLatin1String("PagePreview")) widget = new PagePreview(parent);
    if (!widget) return QUiLoader::createWidget(className, parent, name);
    widget->setObjectName(name);
    return widget;
  }
};

}  // namespace

CPrintConfigDlg::CPrintConfigDlg(QString& appPrinterName, PrintJobHost* host)
    : m_lists(std::make_unique<PrintOptionLists>()), m_appPrinterName(appPrinterName), m_host(host),
      result_(IDCANCEL) {}

CPrintConfigDlg::~CPrintConfigDlg() = default;

std::unique_ptr<QDialog> CPrintConfigDlg::LoadWindow(QWidget* parent) {
  const ResourceLibrary* library = CurrentResources();
  if (!library) return nullptr;
  QByteArray form = library->DialogTemplate(kTemplateId);
  // The buffer reads directly from `form`, so the byte array has to outlive the load.
  QBuffer buffer(&form);
  buffer.open(QIODevice::ReadOnly);
  PrintConfigLoader loader;
  std::unique_ptr<QWidget> widget(loader.load(&buffer, parent));
  // Ownership is released only after the cast has succeeded; a form whose root is some other
  // widget is deleted on the way out.
  auto* dialog = qobject_cast<QDialog*>(widget.get());
  if (!dialog) return nullptr;
  widget.release();
  return std::unique_ptr<QDialog>(dialog);
}

int CPrintConfigDlg::DoModal(QWidget* parent) {
  std::unique_ptr<QDialog> window = LoadWindow(parent);
  if (!window) return IDCANCEL;
  // Control lookups go through window_, so it is set before OnInitDialog touches any control.
  window_ = window.get();
  ended_ = false;
  result_ = IDCANCEL;
  // Push buttons in a QDialog are auto-default, and Enter in a field would press one of them.
  for (QPushButton* button : window->findChildren<QPushButton*>()) button->setAutoDefault(false);
  // The window is the parent of this object and deletes it.
  new PrintConfigEvents(*this, window.get());
  // An opening that fails has already called EndDialog, but done() does not stop a later exec()
  // from showing the window, hence the test of ended_.
  if (OnInitDialog() && !ended_) window->exec();
  window_ = nullptr;
  return result_;
}

void CPrintConfigDlg::EndDialog(int result) {
  // DoModal answers result_ and not the value of exec(), so the result is kept here; it also works
  // when the window is not executing yet.
  result_ = result;
  ended_ = true;
  if (window_) window_->done(result);
}

QDialog* CPrintConfigDlg::Window() const { return window_; }

// The status line and the preview both say what the choices made will print.
void CPrintConfigDlg::ShowStatus() {
  // A refusal takes precedence, and the crop warning is not even worked out while one stands.
  if (auto* line = window_ ? window_->findChild<QLabel*>(kStatusLineName) : nullptr)
    line->setText(m_refusal.isEmpty() ? CropWarning() : m_refusal);
  ShowPreview();
}

// At a fixed scale a picture larger than the printable area is cropped around its centre: said
// before anything is printed.
QString CPrintConfigDlg::CropWarning() {
  CKestoDoc* document = m_host ? m_host->PrintDocument() : nullptr;
  // Only the fixed scale is checked here, and a dialog without a document or a device mode gives
  // no warning.
  if (m_layoutMode != kLayoutFixedScale || !document || !m_driver->DevMode()) return {};
  // The page is measured through a device context made from the device mode being edited, so the
  // warning follows each change of paper or printer before it is printed.
  const std::unique_ptr<PrinterDC> page = CreateDCW({}, m_driver->PrinterName(), {}, m_driver->DevMode());
  if (!page) return {};
  const QStringList cropped = ImagesCroppedAtScale(ImagesToPrint(*document, m_singleImage), MetricsOf(*page), m_scalePercent);
  if (cropped.isEmpty()) return {};
  if (cropped.size() == 1) return FormatResText(LoadResString(kCroppedImageStringId), {cropped.first()});
  return FormatResText(LoadResString(kCroppedImagesStringId), {QString::number(cropped.size())});
}
QWidget* CPrintConfigDlg::Control(int id) const { return FindControl(window_, id); }
QComboBox* CPrintConfigDlg::Combo(int id) const { return qobject_cast<QComboBox*>(Control(id)); }
QAbstractButton* CPrintConfigDlg::Button(int id) const { return qobject_cast<QAbstractButton*>(Control(id)); }

bool CPrintConfigDlg::IsChecked(int id) const {
  const QAbstractButton* button = Button(id);
  return button && button->isChecked();
}

void CPrintConfigDlg::SetChecked(int id, bool checked) {
  if (QAbstractButton* button = Button(id)) button->setChecked(checked);
}

void CPrintConfigDlg::Enable(int id, bool enabled) {
  if (QWidget* control = Control(id)) control->setEnabled(enabled);
}

void CPrintConfigDlg::Show(int id, bool shown) {
  if (QWidget* control = Control(id)) control->setVisible(shown);
}

int32_t CPrintConfigDlg::CurrentData(int comboId) const {
  const QComboBox* combo = Combo(comboId);
  // A missing combo or one without a selection reads as 0, which cannot be told from an entry
  // whose data is 0.
  return combo && combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0;
}

int32_t CPrintConfigDlg::ReadInt(int32_t item) {
  int32_t value = 0;
  // A failed read also answers 0. Where the difference matters, as in
  // BuildPaperListThroughOpenFilter, GetItem is called directly.
  return m_driver && m_driver->GetItem(item, &value) ? value : 0;
}

BOOL CPrintConfigDlg::WriteInt(int32_t item, int32_t value) { return m_driver && m_driver->SetItem(item, &value); }

BOOL CPrintConfigDlg::OnInitDialog() {
  WaitCursor wait;
  // These objects are made at the first opening and then kept, which is how the printer and its
  // settings carry over.
  if (!m_driver) {
    m_driver = std::make_unique<CPrinterDriver>();
    m_snapshot = std::make_unique<CPrinterDriver>();
    options_ = std::make_unique<PrinterOptionDriver>(*m_driver);
  }
  // The layout starts from what the last Print kept, so layout changes made in a cancelled opening
  // are forgotten.
  m_layoutMode = m_savedLayout;
  m_orientOption = m_savedOrient;
  m_scalePercent = m_savedScale;
  GiveLayoutPictures();
  if (!FillPrinterCombo()) {
    // Without this message the Print command would seem to do nothing at all.
    ReportError(ErrorCode(kErrorNoSupportedPrinter));
    EndDialog(IDCANCEL);
    return FALSE;
  }
  SetUpNumericFields();
  // A later opening keeps its printer while the printer is still installed; one that went
  // away since is replaced as at the first opening.
  const bool keepPrinter = m_driver->DevMode() && Combo(kPrinterCombo)->currentText() == m_driver->PrinterName();
  // FillPrinterCombo has already selected the driver's printer if it is listed, so another text in
  // the combo means that the printer is gone.
  if (keepPrinter) {
    m_printerName = m_driver->PrinterName();
  } else {
    if (!SelectPrinterFromCombo(*m_driver) || !SelectPrinterFromCombo(*m_snapshot)) {
      EndDialog(IDCANCEL);
      return FALSE;
    }
    NormaliseNewPrinter();
    m_lists->ClearAll();
    m_driver->SetList2221Id(m_driver->DefaultListValue2221());
    // The copy is taken after the normalising, so Cancel returns to the normalised settings and
    // not to the driver's raw ones.
    CPrinterDriver::CopyPrinterState(m_snapshot.get(), m_driver.get());
  }
  LoadCurrentValues();
  int32_t borderless = 0;
  BOOL ok = BuildListsForOpening();
  // The call stands before `&& ok` so that it runs even after a failed list: it also fills in
  // `borderless`, which the lines below use.
  ok = BuildPaperListWithFilterOpen(&borderless) && ok;
  // Cleared only now, because both list builders above read it.
  m_printerChanged = 0;
  FillAllCombos();
  // The combos are filled by this point, so SelectA4 can find the A4 entry and show it.
  if (borderless == 1 || borderless == 3 || borderless == 4 || borderless == 5 || borderless == 6) SelectA4();
  // The paper build may have lowered the value for its own use: a 6 was written as 4 there and
  // becomes 6 again here.
  WriteInt(kBorderless, borderless);
  m_mode2242Supported = Supports2242();
  // Clears a refusal left over from the previous opening.
  BeginUserAction();
  StartPreviewAtFocus();
  ShowStatus();
  if (ok && UpdateControls()) return TRUE;
  EndDialog(IDCANCEL);
  return FALSE;
}

void CPrintConfigDlg::GiveLayoutPictures() {
  const ResourceLibrary* library = CurrentResources();
  for (size_t i = 0; i < std::size(kLayoutBitmaps); ++i) {
    auto* label = qobject_cast<QLabel*>(Control(kLayoutStatics[i]));
    if (label && library) label->setPixmap(LoadMaskedBitmap(*library, kLayoutBitmaps[i]));
  }
}

void CPrintConfigDlg::SetUpNumericFields() {
  const auto setUp = [this](int spinId, int editId, int minimum, int maximum, float value) {
    auto* spin = qobject_cast<CSpinButtonEx*>(Control(spinId));
    auto* edit = qobject_cast<CEditEx*>(Control(editId));
    // A pair with either widget missing from the form is skipped as a whole.
    if (!spin || !edit) return;
    spin->SetBuddy(edit);
    spin->SetRange(static_cast<float>(minimum), static_cast<float>(maximum));
    spin->SetValue(value);
    spin->SetStep(1.0f);
    // Three characters are enough for the largest values, 999 copies and 600 percent.
    edit->setMaxLength(3);
    edit->SetDecimals(0);
  };
  setUp(kCopiesSpin, kCopiesEdit, kMinCopies, kMaxCopies, 0.0f);
  setUp(kScaleSpin, kScaleEdit, kMinScale, kMaxScale, 100.0f);
  SetChecked(kFillRadio, true);
  SetChecked(kOrientation1, true);
}

BOOL CPrintConfigDlg::BuildListsForOpening() {
  // Each list is built only if the one before it succeeded. List 2225 is the exception: after a
  // change of printer it is built in any case, though an earlier failure still decides the answer.
  BOOL ok = m_lists->BuildList2219(options_.get());
  if (ok) ok = m_lists->BuildList2221(Options());
  if (ok) ok = m_lists->BuildSources(Options(), true);
  if (ok || m_printerChanged) ok = m_lists->BuildList2225(Options(), m_printerChanged) && ok;
  return ok;
}

// The first build sees every paper (the driver's paper filter opened) so that the cache knows
// the papers the filter hides; the second marks the papers the filter offers. Only the first
// build may empty the cache for a new printer, or the second would forget what the first learned.
BOOL CPrintConfigDlg::BuildPaperListWithFilterOpen(int32_t* borderless) {
  *borderless = ReadInt(kBorderless);
  // The caller keeps the original 6 in `borderless` and has to write it back after the build.
  if (*borderless == 6) WriteInt(kBorderless, 4);
  return BuildPaperListThroughOpenFilter(m_printerChanged != 0, m_printerChanged != 0);
}

// The paper list built once through the fully open filter, then through the device mode's own
// filter, which is put back whatever the first build did.
BOOL CPrintConfigDlg::BuildPaperListThroughOpenFilter(bool emptyCache, bool rebuildAfterFailure) {
  int32_t filter = 0;
  // A filter that could not be read is neither opened nor put back, since there would be no value
  // to restore; the answer is then a failure.
  const bool filterRead = m_driver->GetItem(kPaperFilter, &filter);
  BOOL ok = filterRead && WriteInt(kPaperFilter, kFullPaperFilter);
  if (ok) {
    ok = m_lists->BuildPaperList(Options(), emptyCache);
    // The cache is emptied at most once. If the first build was reached it has done so; if the
    // filter could not be opened, the second build still gets the caller's wish.
    emptyCache = false;
  }
  if (filterRead && !WriteInt(kPaperFilter, filter)) ok = FALSE;
  if (ok || rebuildAfterFailure) ok = m_lists->BuildPaperList(Options(), emptyCache) && ok;
  return ok;
}

void CPrintConfigDlg::FillAllCombos() {
  FillCombo(m_lists->List2219(), Combo(kCombo2219), m_savedSel2219);
  FillCombo(m_lists->List2221(), Combo(kCombo2221), m_savedSel2221);
  FillCombo(m_lists->Sources(), Combo(kSourceCombo), m_savedSel2223);
  FillCombo(m_lists->List2225(), Combo(kCombo2225), m_savedSel2225);
  // The rule depends on the selected source, so the source combo is filled before it and the paper
  // combo after it.
  m_lists->ApplyUserSizeRule(CurrentData(kSourceCombo));
  FillCombo(m_lists->Papers(), Combo(kPaperCombo), m_savedSel2231);
}

void CPrintConfigDlg::OnCancel() {
  if (m_driver && m_snapshot) {
    // The names are compared before the snapshot is copied over the driver. The flag makes the
    // next opening empty its paper cache when it builds the list.
    if (m_driver->PrinterName().compare(m_snapshot->PrinterName(), Qt::CaseInsensitive) != 0) m_printerChanged = 1;
    CPrinterDriver::CopyPrinterState(m_driver.get(), m_snapshot.get());
  }
  m_singleImage = nullptr;
  EndDialog(IDCANCEL);
}

BOOL CPrintConfigDlg::FillPrinterCombo() {
  QComboBox* combo = Combo(kPrinterCombo);
  if (!combo) return FALSE;
  combo->clear();
  std::vector<PRINTER_INFO_2W> printers;
  EnumPrintersW(PRINTER_ENUM_LOCAL, &printers);
  for (const PRINTER_INFO_2W& printer : printers) {
    if (CPrinterDriver::IsSupportedPrinter(printer.pPrinterName)) combo->addItem(printer.pPrinterName, combo->count());
  }
  if (combo->count() == 0) return FALSE;
  // The driver's own printer is preferred, then the application's; if the wanted one is not
  // listed, the first entry is selected.
  const QString wanted = m_driver && !m_driver->PrinterName().isEmpty() ? m_driver->PrinterName() : m_appPrinterName;
  const int match = combo->findText(wanted, Qt::MatchExactly | Qt::MatchCaseSensitive);
  combo->setCurrentIndex(match >= 0 ? match : 0);
  return TRUE;
}

BOOL CPrintConfigDlg::SelectPrinterFromCombo(CPrinterDriver& target) {
  const QComboBox* combo = Combo(kPrinterCombo);
  if (!combo || combo->currentIndex() < 0) return FALSE;
  m_printerName = combo->currentText();
  // The old session is closed before the new selection, and a refresh that answers null counts as
  // a failure like a refused printer.
  target.CloseSession();
  return target.SelectPrinter(m_printerName) && target.RefreshFromDriver() != nullptr;
}

int32_t CPrintConfigDlg::NormaliseDeviceMode(bool selectA4) {
  // Both values are read before SelectA4 changes the paper, so the mapping works on what the
  // driver held on entry.
  const int32_t borderless = ReadInt(kBorderless);
  const int32_t jobFlag = ReadInt(kJobFlag);
  if (DEVMODEW* devMode = m_driver->DevMode()) devMode->dmOrientation = DMORIENT_PORTRAIT;
  const bool on = borderless == 1 || borderless == 3 || borderless == 4 || borderless == 5 || borderless == 6;
  if (selectA4 && on) SelectA4();
  int32_t mapped = borderless;
  // A driver holding 1 ends with 3, and one holding 4 or 5 ends with 6; 0, 2 and 3 stay as they
  // are. A 6 maps to itself but is still written again.
  if (borderless == 1) mapped = 3;
  if (borderless == 4 || borderless == 5 || borderless == 6) mapped = 6;
  if (mapped != borderless || borderless == 6) WriteInt(kBorderless, mapped);
  if (jobFlag == 1) WriteInt(kJobFlag, 0);
  return mapped;
}

void CPrintConfigDlg::NormaliseNewPrinter() { NormaliseDeviceMode(true); }

void CPrintConfigDlg::SelectA4() {
  // The device mode and the saved selection take A4 even when the combo does not list it; SetPaper
  // is called only when it does. Setting the index from code does not emit `activated`, so
  // OnPaperSelected will not make that call.
  if (DEVMODEW* devMode = m_driver->DevMode()) devMode->dmPaperSize = DMPAPER_A4;
  m_savedSel2231 = DMPAPER_A4;
  QComboBox* combo = Combo(kPaperCombo);
  const int index = combo ? combo->findData(DMPAPER_A4) : -1;
  if (index < 0) return;
  combo->setCurrentIndex(index);
  SetPaper(DMPAPER_A4);
}

BOOL CPrintConfigDlg::SetPaper(uint16_t id) { return m_lists->SetPaper(Options(), id); }

OptionDriver& CPrintConfigDlg::Options() { return *options_; }

void CPrintConfigDlg::LoadCurrentValues() {
  m_savedSel2221 = m_driver->GetList2221Id();
  m_savedSel2223 = ReadInt(kPaperSource);
  // With 6 the saved paper is left alone, so the A4 put there by SelectA4 survives.
  if (ReadInt(kBorderless) != 6) m_savedSel2231 = static_cast<WORD>(m_driver->PaperSize());
  m_savedSel2225 = ReadInt(kRollWidth);
  MediaRecord record{};
  m_savedSel2219 = m_driver->GetList2219Record(&record) ? record.value : 0;
}

void CPrintConfigDlg::SaveSelections() {
  m_printerName = m_driver->PrinterName();
  // The opposite direction of LoadCurrentValues: the combos are the source here, and one without a
  // selection saves 0.
  m_savedSel2219 = CurrentData(kCombo2219);
  m_savedSel2221 = CurrentData(kCombo2221);
  m_savedSel2223 = CurrentData(kSourceCombo);
  m_savedSel2231 = CurrentData(kPaperCombo);
  m_savedSel2225 = CurrentData(kCombo2225);
}

BOOL CPrintConfigDlg::Supports2242() {
  // The mode is tried on a separate driver object so that the settings being edited are not
  // touched by the test.
  CPrinterDriver scratch;
  const BOOL supported = scratch.SelectPrinter(m_driver->PrinterName()) && scratch.SetMode2242(1);
  scratch.CloseSession();
  return supported;
}

BOOL CPrintConfigDlg::BorderlessExtensionAllowed() {
  // The box, the source, the media and the roll width must all agree. The values come from the
  // combos and not from the driver, and a media value missing from the list counts as not allowed.
  if (!IsChecked(kBorderlessBox)) return FALSE;
  if (!(m_lists->SourceFlags(CurrentData(kSourceCombo)) & kSourceAllowsBorderless)) return FALSE;
  const int32_t media = CurrentData(kCombo2219);
  const OptionList& list = m_lists->List2219();
  const auto entry = std::find_if(list.begin(), list.end(), [&](const OptionEntry& e) { return e.value == media; });
  if (entry == list.end() || !(entry->flags & kMediaAllowsBorderlessExtension)) return FALSE;
  return m_driver->IsBorderlessValue(CurrentData(kCombo2225));
}

int CPrintConfigDlg::CommitScale() {
  if (auto* spin = qobject_cast<CSpinButtonEx*>(Control(kScaleSpin))) {
    // The value is cut to a whole number and clamped, then written back so that the field shows
    // what will be used: 700 becomes 600 and 3 becomes 5. Without the field the earlier scale
    // stands.
    const int scale = std::clamp(static_cast<int>(spin->GetValue()), kMinScale, kMaxScale);
    spin->SetValue(static_cast<float>(scale));
    m_scalePercent = scale;
  }
  return m_scalePercent;
}

void CPrintConfigDlg::CommitCopies() {
  auto* spin = qobject_cast<CSpinButtonEx*>(Control(kCopiesSpin));
  if (!m_driver || !spin) return;
  // The 0 that SetUpNumericFields puts in the field becomes 1 here unless something has replaced
  // it.
  const int copies = std::clamp(static_cast<int>(spin->GetValue()), kMinCopies, kMaxCopies);
  spin->SetValue(static_cast<float>(copies));
  m_driver->SetCopies(copies);
}
