#pragma once

#include <QString>

#include <vector>

class CKestoDoc;
class QComboBox;
class QDialog;
class QLineEdit;
class QSlider;
class QWidget;
struct CThumbItem;

// Writes JPEG or TIFF copies of the selected images of the current list into a folder the user
// chooses, with each image's turns and correction applied and its Exif information carried over.
// The dialog closes once every image was written; a failure or Cancel leaves it open.
class CConvertDlg {
 public:
  // `workDir` holds the intermediate copies.
  CConvertDlg(CKestoDoc& document, QString workDir, QWidget* parent);

  // The dialog result, or -1 when the form cannot be made (no resource library).
  int DoModal();

 private:
  bool BindControls();
  void OnInitDialog();
  void OnFormatChange();
  void OnBrowse();
  void OnOK();
  std::vector<CThumbItem*> SelectedImages() const;
  // Whether the item is still in the document (nothing may remove one while the dialog runs,
  // but an item that went is not touched).
  bool StillListed(const CThumbItem* item) const;

  CKestoDoc& document_;
  QString workDir_;
  QWidget* parent_;
  QDialog* dialog_ = nullptr;
  QLineEdit* folderEdit_ = nullptr;
  QComboBox* formatCombo_ = nullptr;
  QSlider* qualitySlider_ = nullptr;
};
