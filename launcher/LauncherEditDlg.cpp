/*
 * Builds a modal editor over the launcher's own entry list from a dialog template, so that each
 * button press changes LauncherEntries directly and no working copy exists. After each change the
 * rows are filled again from the entries and a row is selected, which in turn sets the state of
 * the remove, up and down buttons. Row numbers and entry numbers differ by FirstOrdinary(), so
 * every edit converts between them. All ways of closing meet in CloseWithResult, which brings the
 * launcher bar and menus up to date.
 */
#include "launcher/LauncherEditDlg.h"

#include "app/ResString.h"
#include "launcher/AddEntry.h"
#include "launcher/Launcher.h"
#include "launcher/ProgramFileDialog.h"
#include "mainwnd/BitmapSwitch.h"
#include "mainwnd/BitmapSwitchForm.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
constexpr int kNameTitleId = 5177;
constexpr int kPathTitleId = 5178;
constexpr int kSmallIcon = 16;
}  // namespace

CLauncherEditDlg::CLauncherEditDlg(CLauncher& launcher, QWidget* parent) : QDialog(parent), launcher_(launcher) {
  setObjectName(ControlObjectName(kTemplateId));
  InitDialog();
}

QWidget* CLauncherEditDlg::Control(int id) const { return FindControl(this, id); }

// Leaves list_ and the button pointers null when the template cannot be loaded, and connects
// nothing when a control is missing; the constructor ignores the result, which is why RowCount and
// showEvent test list_.
bool CLauncherEditDlg::InitDialog() {
  const ResourceLibrary* library = CurrentResources();
  std::unique_ptr<QWidget> form = library ? LoadSwitchForm(*library, kTemplateId) : nullptr;
  if (!form) return false;
  setWindowTitle(form->windowTitle());
  resize(form->size());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The dialog takes ownership here. The body must be its child before the lookups below, because
  // Control searches from the dialog.
  QWidget* body = form.release();
  body->setParent(this);
  layout->addWidget(body);

  list_ = qobject_cast<QTreeWidget*>(Control(kList));
  up_ = qobject_cast<CBitmapSwitch*>(Control(kUp));
  down_ = qobject_cast<CBitmapSwitch*>(Control(kDown));
  remove_ = qobject_cast<QPushButton*>(Control(kRemove));
  add_ = qobject_cast<QPushButton*>(Control(kAdd));
  close_ = qobject_cast<QPushButton*>(Control(kClose));
  if (!list_ || !up_ || !down_ || !remove_ || !add_ || !close_) return false;
  GiveFormPictures(*up_);
  GiveFormPictures(*down_);

  // The limit counts the poster application too: with it in front, 10 entries show as 9 rows.
  add_->setEnabled(launcher_.Entries().Count() < LauncherEntries::kMaxEntries);
  remove_->setEnabled(false);
  list_->setHeaderLabels({LoadResString(kNameTitleId), LoadResString(kPathTitleId)});
  list_->setIconSize(QSize(kSmallIcon, kSmallIcon));
  // A long path loses its middle, not the program's name at its end.
  list_->setTextElideMode(Qt::ElideMiddle);
  list_->header()->setStretchLastSection(true);
  FillRows();

  connect(list_, &QTreeWidget::itemClicked, this, [this] { ApplySelectionRule(true); });
  connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] { ApplySelectionRule(false); });
  connect(up_, &QPushButton::clicked, this, [this] { Move(-1); });
  connect(down_, &QPushButton::clicked, this, [this] { Move(1); });
  connect(remove_, &QPushButton::clicked, this, &CLauncherEditDlg::OnRemove);
  connect(add_, &QPushButton::clicked, this, &CLauncherEditDlg::OnAdd);
  connect(close_, &QPushButton::clicked, this, [this] { CloseWithResult(0); });
  return true;
}

// Row r shows entry r + P, P skipping the poster application.
void CLauncherEditDlg::FillRows() {
  // Clearing the list would otherwise emit itemSelectionChanged halfway through the refill. The
  // selection is lost with the old rows, so a caller that needs one selects again afterwards.
  const QSignalBlocker quiet(list_);
  list_->clear();
  const LauncherEntries& entries = launcher_.Entries();
  for (int index = entries.FirstOrdinary(); index < entries.Count(); ++index) {
    auto* row = new QTreeWidgetItem(list_, {entries.Name(index), entries.Path(index)});
    // The icon itself, not a 1x picture of it: the list draws it at its window's density.
    row->setIcon(0, entries.Icon(index));
  }
}

int CLauncherEditDlg::RowCount() const { return list_ ? list_->topLevelItemCount() : 0; }

int CLauncherEditDlg::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = list_->selectedItems();
  return selected.isEmpty() ? -1 : list_->indexOfTopLevelItem(selected.first());
}

// Applies the button rule itself, since the selection signal does not come when the row was
// already selected. A row out of range selects nothing.
void CLauncherEditDlg::SelectRow(int row) {
  if (QTreeWidgetItem* item = list_->topLevelItem(row)) {
    list_->setCurrentItem(item);
    item->setSelected(true);
  }
  ApplySelectionRule(false);
}

void CLauncherEditDlg::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!list_) return;
  // The list's own width is known once laid out: a third to the names, the rest to the paths.
  list_->header()->resizeSection(0, list_->viewport()->width() / 3);
  // With at most one row there is nothing to reorder, so the focus goes to adding and no row is
  // selected.
  if (RowCount() <= 1) {
    up_->setEnabled(false);
    down_->setEnabled(false);
    add_->setFocus();
    return;
  }
  SelectRow(0);
  up_->setEnabled(false);
  down_->setEnabled(true);
}

// Without a selection only a click disables the three buttons; a mere selection change leaves them
// as they are. With three rows, row 0 can only go down, row 2 only up, row 1 both ways.
void CLauncherEditDlg::ApplySelectionRule(bool fromClick) {
  const int row = SelectedRow();
  if (row < 0) {
    if (!fromClick) return;
    for (QWidget* control : {static_cast<QWidget*>(remove_), static_cast<QWidget*>(up_), static_cast<QWidget*>(down_)})
      control->setEnabled(false);
    return;
  }
  remove_->setEnabled(true);
  up_->setEnabled(row > 0);
  down_->setEnabled(row < RowCount() - 1);
}

void CLauncherEditDlg::OnAdd() {
  const QString path = ChooseLauncherProgram(this, windowTitle());
  if (path.isEmpty() || AddEntryFromFile(launcher_.Entries(), path) != AddOutcome::Added) return;
  // Focus leaves the add button as it is disabled, and goes to the one action that makes room
  // again.
  if (launcher_.Entries().Count() >= LauncherEntries::kMaxEntries) {
    add_->setEnabled(false);
    remove_->setEnabled(true);
    remove_->setFocus();
  }
  FillRows();
  SelectRow(RowCount() - 1);
}

void CLauncherEditDlg::OnRemove() {
  const int row = SelectedRow();
  if (row < 0) return;
  // With the poster application in front, row 2 is entry 3. Entry 0 is then out of reach here, so
  // its flag survives.
  launcher_.Entries().Remove(row + launcher_.Entries().FirstOrdinary());
  add_->setEnabled(true);
  FillRows();
  if (RowCount() == 0) {
    for (QWidget* control : {static_cast<QWidget*>(remove_), static_cast<QWidget*>(up_), static_cast<QWidget*>(down_)})
      control->setEnabled(false);
    add_->setFocus();
    return;
  }
  // The row above takes the selection; after removing row 0 it is the row that moved up into its
  // place.
  SelectRow(std::max(row - 1, 0));
  list_->setFocus();
}

// Exchanges the selected entry with its neighbour above (-1) or below (+1).
void CLauncherEditDlg::Move(int step) {
  const int row = SelectedRow();
  const int target = row + step;
  // Ends of the list stop the move: row 0 with step -1 gives target -1 and nothing happens.
  if (row < 0 || target < 0 || target >= RowCount()) return;
  const int first = launcher_.Entries().FirstOrdinary();
  launcher_.Entries().Swap(row + first, target + first);
  FillRows();
  SelectRow(target);
}

void CLauncherEditDlg::CloseWithResult(int result) {
  // Closing can pass through here more than once, for example by a button and then a close event;
  // the flag keeps the refresh to one.
  if (!refreshed_) launcher_.RefreshLauncher();
  refreshed_ = true;
  done(result);
}

void CLauncherEditDlg::accept() {
  CloseWithResult(QDialog::Accepted);
}

void CLauncherEditDlg::reject() {
  CloseWithResult(QDialog::Rejected);
}

void CLauncherEditDlg::closeEvent(QCloseEvent* event) {
  CloseWithResult(0);
  event->accept();
}

// Enter clicks a focused button, as on any dialog; elsewhere it closes the dialog.
void CLauncherEditDlg::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && button->isEnabled()) {
      button->click();
    } else {
      accept();
    }
    return;
  }
  // Enter never gets this far, so QDialog cannot click its default button for it. Escape does, and
  // ends in reject().
  QDialog::keyPressEvent(event);
}
