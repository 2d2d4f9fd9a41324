#pragma once

#include "app/AppSettings.h"

#include <QPointer>
#include <QString>

#include <memory>

class QDialog;
class QWidget;

// The settings dialog: where the folder view opens at start-up, image correction for images
// added to the work list, RAW hand-off as JPEG, the file types listed, and the deletion of the
// work folder's temporary files. It edits a copy of the settings and writes the copy back only
// when the user confirms with OK.
class CEnvironmentDlg {
 public:
  CEnvironmentDlg(AppSettings& settings, const QString& workDir, QWidget* parent);
  ~CEnvironmentDlg();
  CEnvironmentDlg(const CEnvironmentDlg&) = delete;
  CEnvironmentDlg& operator=(const CEnvironmentDlg&) = delete;

  // Makes the dialog from its template and fills it; false when the template is missing.
  bool Create();
  // Create, then runs the dialog modally; its result (QDialog::Accepted on OK), -1 when it
  // could not be made.
  int DoModal();
  QDialog* Dialog() const;

 private:
  void OnInitDialog();
  void ConnectControls();
  void OnStartRuleChosen(int mode);
  void EnableFixedFolder(bool enabled);
  void OnBrowse();
  void OnDeleteTemporaryFiles();
  void ShowTemporaryFilesSize();
  void OnOK();
  void SetCheck(int controlId, int value);
  void BindCheckBox(int controlId, int32_t& setting);

  AppSettings& settings_;
  const QString workDir_;
  QWidget* parent_;
  AppSettings copy_;
  std::unique_ptr<QWidget> form_;
};
