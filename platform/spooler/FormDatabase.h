#pragma once

// The user-defined paper forms of one printer. They are kept in the driver's state file
// ($XDG_DATA_HOME/Zarno/zrpdsdk/forms/<queue>.json), which is replaced as a whole on every
// change, so a failed write never leaves it half-written.

#include "platform/spooler/SpoolerTypes.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct PaperForm {
  WORD id = 0;
  QString name;
  int width = 0;   // tenths of a millimetre
  int length = 0;  // tenths of a millimetre
};

class FormDatabase {
 public:
  // Forms get paper ids from here upwards, clear of the ids of the PPD's own papers.
  static constexpr WORD kFirstFormId = 0x400;
  static constexpr int kMaxNameChars = 31;

  explicit FormDatabase(const QString& queue);

  std::vector<PaperForm> Forms() const;

  // Fails when the name is empty, longer than kMaxNameChars or already taken, when a size is
  // not positive, when no paper id is left above the forms' ids, or when the state file cannot
  // be read or written.
  std::optional<PaperForm> Add(const QString& name, int width, int length);
  bool Remove(const QString& name);

  QString FilePath() const { return path_; }

  // Removes the forms files of every queue not named in `queues`: the state of printers that
  // were removed. Only plain files of the forms folder are touched.
  static void ForgetQueuesOtherThan(const QStringList& queues);

 private:
  bool Load(std::vector<PaperForm>* forms) const;
  bool Save(const std::vector<PaperForm>& forms) const;

  QString path_;
};
