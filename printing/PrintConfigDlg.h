#pragma once

// The print configuration dialog: one printer of the maker's, its driver settings, the number
// of copies and the page layout, and the Print button. One object lives for the whole run; its
// window (template 207) is made anew by each DoModal with the caller as parent, so the printer,
// its device mode and the layout choices carry over from one opening to the next.

#include "platform/base/WinTypes.h"
#include "printing/PageLayout.h"

#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CPrinterDriver;
struct CThumbItem;
class OptionDriver;
class PrintJobHost;
class PrintOptionLists;
class PrinterOptionDriver;
class QAbstractButton;
class QComboBox;
class QDialog;
class QWidget;

namespace pcd {
// Controls of template 207.
enum Control : int {
  // The pictures beside the two orientations and the two layouts, one of each pair shown for
  // borderless printing and the other for printing with borders.
  kOrientation1Borderless = 2207,
  kOrientation1Bordered = 2208,
  kOrientation2Borderless = 2209,
  kOrientation2Bordered = 2210,
  kLayout1Bordered = 2211,
  kLayout1Borderless = 2212,
  kLayout2Bordered = 2213,
  kLayout2Borderless = 2214,
  kPrinterCombo = 2216,
  kPropertiesButton = 2217,
  kLabel2219 = 2218,
  kCombo2219 = 2219,
  kLabel2221 = 2220,
  kCombo2221 = 2221,
  kSourceLabel = 2222,
  kSourceCombo = 2223,
  kLabel2225 = 2224,
  kCombo2225 = 2225,
  kBorderlessBox = 2226,
  kOrientation1 = 2227,
  kOrientation2 = 2228,
  kExtensionBox = 2229,
  kPaperLabel = 2230,
  kPaperCombo = 2231,
  kFillRadio = 2232,
  kFitRadio = 2233,
  kScaleRadio = 2234,
  kScaleEdit = 2235,
  kScaleSpin = 2236,
  kScaleLabel = 2237,
  kCopiesEdit = 2239,
  kCopiesSpin = 2240,
  kMode2242Box = 2242,
  kOption2243Box = 2243,
  kPrintButton = 2244,
  kCancelButton = 2,  // IDCANCEL
};

// Ranges of the two numeric fields.
inline constexpr int kMinCopies = 1;
inline constexpr int kMaxCopies = 999;
inline constexpr int kMinScale = 5;
inline constexpr int kMaxScale = 600;
// The dialog's status line under the controls (it has no number of its own).
inline constexpr char kStatusLineName[] = "printStatus";
// The page preview beside the controls, the text under it and its two stepping buttons.
inline constexpr char kPreviewName[] = "pagePreview";
inline constexpr char kPreviewInfoName[] = "previewInfo";
inline constexpr char kPreviewPreviousName[] = "previewPrevious";
inline constexpr char kPreviewNextName[] = "previewNext";
}  // namespace pcd

// The text that says a choice was refused; one insert, the refused entry.
inline constexpr uint32_t kRefusedChoiceStringId = 5450;
// The texts that say a fixed scale crops a picture (its name) or several (their number).
inline constexpr uint32_t kCroppedImageStringId = 5451;
inline constexpr uint32_t kCroppedImagesStringId = 5452;

// The preview's texts: the picture's number and the count; its printed size in millimetres
// and inches (width, height, width, height); its resolution in pixels per inch, at or above 150
// and below; nothing to show.
inline constexpr uint32_t kPreviewPictureStringId = 5490;
inline constexpr uint32_t kPreviewSizeStringId = 5491;
inline constexpr uint32_t kPreviewPpiStringId = 5492;
inline constexpr uint32_t kPreviewLowPpiStringId = 5493;
inline constexpr uint32_t kPreviewNothingStringId = 5494;

struct PlannedPage;
class PrinterDC;

class CPrintConfigDlg {
 public:
  // `appPrinterName` is the application's printer of the last successful job (read when the
  // dialog has no printer yet, written by the job). `host` gives the job its images; without
  // one Print prints nothing.
  explicit CPrintConfigDlg(QString& appPrinterName, PrintJobHost* host = nullptr);
  ~CPrintConfigDlg();
  CPrintConfigDlg(const CPrintConfigDlg&) = delete;
  CPrintConfigDlg& operator=(const CPrintConfigDlg&) = delete;

  void SetSingleImage(CThumbItem* item) { m_singleImage = item; }
  // IDOK after a job that ended without error, IDCANCEL otherwise.
  int DoModal(QWidget* parent);

  // For the print job, while the window is open.
  QDialog* Window() const;
  void EndDialog(int result);
  void SaveSelections();
  BOOL SetPaper(uint16_t id);
  // The scale shown in field 2235 and the copies of field 2239, taken into the state first.
  int CommitScale();
  void CommitCopies();
  QWidget* Control(int id) const;

  // The state the job reads and writes.
  std::unique_ptr<CPrinterDriver> m_driver;
  std::unique_ptr<CPrinterDriver> m_snapshot;
  QString m_printerName;
  int m_layoutMode = kLayoutFill;
  int m_orientOption = 1;
  int m_scalePercent = 100;
  int m_savedLayout = kLayoutFill;
  int m_savedOrient = 1;
  int m_savedScale = 100;
  CThumbItem* m_singleImage = nullptr;
  int m_printerChanged = 0;
  int m_mode2242Supported = 1;
  int32_t m_savedSel2219 = 0;
  int32_t m_savedSel2221 = 0;
  int32_t m_savedSel2223 = 0;
  int32_t m_savedSel2225 = 0;
  int32_t m_savedSel2231 = 0;
  std::unique_ptr<PrintOptionLists> m_lists;
  // Why the user's last choice did not take, until the next action.
  QString m_refusal;
  QString& m_appPrinterName;
  PrintJobHost* m_host;

  // Before and after each of the user's actions: the status line shows what stands against it.
  void BeginUserAction() { m_refusal.clear(); }
  void ShowStatus();
  QString CropWarning();
  // The page preview shows picture m_previewIndex of those that print, as the job will print it.
  void ShowPreview();
  void StepPreview(int step);
  int m_previewIndex = 0;

  // The steps of an opening and the controls' handlers; public for the job and the tests.
  BOOL OnInitDialog();
  void OnCancel();
  BOOL FillPrinterCombo();
  BOOL SelectPrinterFromCombo(CPrinterDriver& target);
  void NormaliseNewPrinter();
  void SelectA4();
  void LoadCurrentValues();
  BOOL Supports2242();
  BOOL BorderlessExtensionAllowed();
  BOOL UpdateControls();

 private:
  friend class PrintConfigEvents;
  // The controls' handlers, run on the user's actions only.
  void OnPrinterSelected();
  void OnProperties();
  void On2219Selected();
  void On2221Selected();
  void OnSourceSelected();
  void On2225Selected();
  void OnBorderlessClicked();
  void OnExtensionClicked();
  void OnPaperSelected();
  void OnLayoutClicked(int radioId, int layoutMode);
  void OnScaleFocusLost();
  void OnCopiesFocusLost();
  void OnMode2242Clicked();
  void OnOption2243Clicked();
  void OnPrint();
  // After a choice the driver refused: the combo shows `held`, what the driver keeps.
  void KeepDriverChoice(int comboId, int32_t held);
  void SelectPaperShown(uint16_t id);
  void FollowShownPaper();
  // The borderless extension is dropped when the new choice no longer allows it.
  void DropExtensionWhenNotAllowed();
  void RebuildAfterDeviceModeChange(int32_t borderless);
  std::unique_ptr<QDialog> LoadWindow(QWidget* parent);
  void SetUpNumericFields();
  void GiveLayoutPictures();
  BOOL BuildListsForOpening();
  BOOL BuildPaperListWithFilterOpen(int32_t* borderless);
  BOOL BuildPaperListThroughOpenFilter(bool emptyCache, bool rebuildAfterFailure);
  void FillAllCombos();
  int32_t ReadInt(int32_t item);
  BOOL WriteInt(int32_t item, int32_t value);
  // The driver's borderless value and job flag after a printer (or its device mode) changed:
  // portrait orientation, the borderless value mapped onto the values the dialog shows, and no
  // job flag left over. Answers the mapped borderless value.
  int32_t NormaliseDeviceMode(bool selectA4);
  int32_t CurrentData(int comboId) const;
  QComboBox* Combo(int id) const;
  QAbstractButton* Button(int id) const;
  bool IsChecked(int id) const;
  void SetChecked(int id, bool checked);
  void Enable(int id, bool enabled);
  void Show(int id, bool shown);

  OptionDriver& Options();
  std::vector<CThumbItem*> PreviewImages() const;
  void StartPreviewAtFocus();
  bool PlanCurrentPage(const CThumbItem& item, const PrinterDC& dc, PlannedPage* page);
  QString PreviewText(const CThumbItem& item, const PlannedPage& page, int count);

  std::unique_ptr<PrinterOptionDriver> options_;
  QPointer<QDialog> window_;
  bool ended_ = false;
  int result_;
};
