#pragma once

class CKestoDoc;
class QDialog;
class QWidget;
struct CThumbItem;

// The file and shooting information of one image as a read-only two-column table. It shows
// only what the item already holds and reads no file.
class CImageInfoDlg {
 public:
  // `document` may be null: the dialog then opens empty.
  CImageInfoDlg(CKestoDoc* document, QWidget* parent);

  // The image to show; none means the document's current image.
  void SetItem(const CThumbItem* item) { item_ = item; }

  // The dialog result, or -1 when the form cannot be made (no resource library).
  int DoModal();

 private:
  // Whether the table was filled.
  bool OnInitDialog(QDialog& dialog);

  CKestoDoc* document_;
  QWidget* parent_;
  const CThumbItem* item_ = nullptr;
};
