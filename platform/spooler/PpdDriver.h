#pragma once

// What a queue's PPD says, read the way a printer driver reads it: the papers and paper
// sources with their ids, the default device mode, the page geometry and the job options of a
// device mode. The spooler calls and the maker's driver library both answer from here.

#include "platform/spooler/DriverExtra.h"
#include "platform/spooler/FormDatabase.h"
#include "platform/spooler/QueuePpd.h"
#include "platform/spooler/SpoolerTypes.h"

#include <QList>
#include <QPair>

#include <memory>
#include <optional>
#include <vector>

struct Paper {
  WORD id = 0;
  QString name;
  int width = 0;   // tenths of a millimetre
  int length = 0;  // tenths of a millimetre
  QByteArray keyword;  // the PPD's size name; empty for the user-defined size and forms
  int group = 0;       // paper-filter group (0: always shown)
};

struct PaperSource {
  WORD id = 0;
  QString name;
  QByteArray keyword;  // the InputSlot choice
  int flags = 0;
};

// The page of a device mode in PDF points, with the printable area's margins.
struct PageGeometry {
  double width = 0;
  double length = 0;
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  int dpi = 0;
};

using JobOptions = QList<QPair<QByteArray, QByteArray>>;

class PpdDriver {
 public:
  // Paper-filter groups that are not the PPD's to declare.
  static constexpr int kUserSizeGroup = 0x80;
  static constexpr int kFormGroup = 0x100;

  // Null when the queue's PPD cannot be fetched.
  static std::unique_ptr<PpdDriver> Open(const QString& queue);
  // The driver of a PPD already read, under the queue name `queue`.
  static std::unique_ptr<PpdDriver> ForPpd(const QString& queue, std::shared_ptr<QueuePpd> ppd);

  const QString& Queue() const { return queue_; }
  ppd_file_t* Ppd() const { return ppd_->get(); }
  const QueuePpd& PpdFile() const { return *ppd_; }
  FormDatabase& Forms() { return forms_; }

  QString DriverName() const;
  WORD DriverVersion() const;
  int Resolution() const;
  bool HasCustomSize() const;
  // Smallest and largest custom size, tenths of a millimetre.
  SIZE CustomMinimum() const;
  SIZE CustomMaximum() const;

  // Every paper, in the order the paper lists report them, as the device mode's paper filter
  // leaves them (all when `devMode` is null).
  std::vector<Paper> Papers(const DEVMODEW* devMode) const;
  std::vector<PaperSource> Sources() const;
  std::optional<Paper> FindPaper(WORD id, const DEVMODEW* devMode) const;

  // The queue's default settings into a zero-filled buffer of kDevModeSize bytes.
  void FillDefaults(DEVMODEW* devMode) const;
  // Takes from `in` whatever this queue's PPD knows, over the settings already in `out`.
  void Merge(DEVMODEW* out, const DEVMODEW* in) const;

  // Setting changes as the driver makes them: the paper (a user-defined size takes `width` and
  // `length`), the source, one option choice. Each fails on an id or choice the PPD lacks.
  bool SelectPaper(DEVMODEW* devMode, WORD id, int width = 0, int length = 0) const;
  bool SelectSource(DEVMODEW* devMode, WORD id) const;
  bool SetChoice(DEVMODEW* devMode, const QByteArray& option, const QByteArray& choice) const;

  // Marks the PPD with the device mode's choices; answers the number of conflicts.
  int Mark(const DEVMODEW* devMode) const;
  // The option choice the device mode holds (the PPD's default when it holds none).
  QByteArray Choice(const DEVMODEW* devMode, const QByteArray& option) const;

  bool Geometry(const DEVMODEW* devMode, PageGeometry* page) const;
  JobOptions JobOptionsOf(const DEVMODEW* devMode) const;

 private:
  PpdDriver(const QString& queue, std::shared_ptr<QueuePpd> ppd);
  std::vector<Paper> AllPapers(const DEVMODEW* devMode) const;
  QByteArray PageSizeChoice(const DEVMODEW* devMode) const;
  QByteArray SourceChoice(const DEVMODEW* devMode) const;

  QString queue_;
  std::shared_ptr<QueuePpd> ppd_;
  FormDatabase forms_;
};

// Lengths between PDF points and tenths of a millimetre.
int PointsToTenths(double points);
double TenthsToPoints(int tenths);
