#pragma once

#include <QDialog>

class CBitmapSwitch;
class CLauncher;
class QPushButton;
class QTreeWidget;

// Adds, removes and reorders the launcher's programs (the poster application, managed by its
// installation, is not listed). Every change applies at once; however the dialog closes, the
// launcher is refreshed, and nothing is undone.
class CLauncherEditDlg : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kTemplateId = 205;
  static constexpr int kList = 1002;
  static constexpr int kUp = 1004;
  static constexpr int kDown = 1005;
  static constexpr int kRemove = 1006;
  static constexpr int kAdd = 1007;
  static constexpr int kClose = 1008;

  explicit CLauncherEditDlg(CLauncher& launcher, QWidget* parent = nullptr);

  QTreeWidget* List() const { return list_; }
  QWidget* Control(int id) const;

 public slots:
  void accept() override;
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool InitDialog();
  void FillRows();
  int SelectedRow() const;
  int RowCount() const;
  void SelectRow(int row);
  void ApplySelectionRule(bool fromClick);
  void OnAdd();
  void OnRemove();
  void Move(int step);
  void CloseWithResult(int result);

  CLauncher& launcher_;
  QTreeWidget* list_ = nullptr;
  CBitmapSwitch* up_ = nullptr;
  CBitmapSwitch* down_ = nullptr;
  QPushButton* remove_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* close_ = nullptr;
  bool refreshed_ = false;
};
