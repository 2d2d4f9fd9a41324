#pragma once

// The print job behind the print dialog's Print button: every image to print becomes its own
// spooler job of one page, laid out by the dialog's layout mode, with a progress window (210)
// on top of the dialog while it runs.

#include "printing/PageLayout.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class CKestoDoc;
class CPrinterDriver;
class PrintJobHost;
struct CThumbItem;
class QWidget;

// Job result codes.
inline constexpr uint16_t kPrintOk = 0;
inline constexpr uint16_t kPrintJobNotStarted = 7;
inline constexpr uint16_t kPrintPageNotStarted = 12;
inline constexpr uint16_t kPrintImageNotDrawn = 23;
inline constexpr uint16_t kPrintCancelled = 1223;
// None of the images can be drawn by any decoder (message 34 names them).
inline constexpr uint16_t kPrintNothingPrintable = 34;

// What the job takes from the print dialog. Before the job the dialog commits its fields (copies
// into the driver, the scale as shown), notes a printer change and keeps the values it restores
// at the next opening; after it, the dialog clears its single image and closes with IDOK when
// the outcome says so.
struct PrintJobSettings {
  PrintJobHost* host = nullptr;        // whose images print; without one nothing prints
  CPrinterDriver* driver = nullptr;    // the printer and device mode printed with
  CPrinterDriver* snapshot = nullptr;  // receives the driver's state after each image printed
  QString printerName;                 // the printer chosen in the dialog
  int layoutMode = kLayoutFill;
  int orientOption = 1;             // borderless orientation option, 1 or 2
  int scalePercent = 100;           // the scale field as shown, already clamped
  CThumbItem* singleImage = nullptr;  // when set, the only image printed
  QWidget* dialog = nullptr;          // disabled while the job runs; owns the progress window
  std::function<void()> saveSelections;  // the dialog's list selections, kept before printing
  std::function<bool(int paperId)> setPaper;  // applies a paper id as the paper list does
};

struct PrintJobOutcome {
  bool ran = false;               // false: no host or image list, nothing was done
  uint16_t code = kPrintOk;       // the code of the last image attempted; 0 when none was
  bool CloseDialog() const { return ran && code == kPrintOk; }
};

// Runs the job on the host's current image list: the selected images, or only the single
// image. A successful last image makes the dialog's printer the program's printer.
PrintJobOutcome RunPrintJob(const PrintJobSettings& settings);

// The images a job prints: `singleImage` alone when it is set, otherwise the selected images of
// the document's current list, in list order.
std::vector<CThumbItem*> ImagesToPrint(CKestoDoc& document, CThumbItem* singleImage);
