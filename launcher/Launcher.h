#pragma once

#include "launcher/HandOff.h"
#include "launcher/LauncherEntries.h"
#include "launcher/QuorvinInstallation.h"

#include <QPointer>
#include <QToolBar>

#include <optional>

struct AppSettings;
class CKestoDoc;
class QMenu;

// What the launcher works on: the document's selection, the entry lists of the settings and
// the program's work folder (for the cooperation file).
struct LauncherContext {
  CKestoDoc* document = nullptr;
  AppSettings* settings = nullptr;
  const QString* workDir = nullptr;
};

// The launcher bar of the lower pane: one button per program entry (its icon, its name under
// it). A click, a command 14000 + i or a thumbnail dragged onto a button starts the program with
// the selected images; the poster application gets them through its loader and a cooperation
// file. Programs are added by dropping them on the bar or in the edit dialog.
class CLauncher : public QToolBar {
  Q_OBJECT

 public:
  static constexpr int kBarId = 0xE800;

  CLauncher(const LauncherContext& context, QWidget* parent = nullptr);

  // Sets the bar up from toolbar resource 129 (its picture size); false without the resource.
  // The buttons come with the entries (RegisterQuorvin).
  bool Create();
  // Matches the entries with the installed poster application, then shows their buttons.
  void RegisterQuorvin();

  LauncherEntries& Entries() { return entries_; }
  bool QuorvinFirst() const { return entries_.QuorvinFirst(); }

  // Starts entry `index` with the selected images; a program that cannot start is reported, and
  // removed when it is missing or not runnable. Edited images are copied first, under a progress
  // window when there are several; Cancel there starts nothing and removes the copies. Pictures
  // that cannot go (a copy not written, a file gone) are reported by name; when none of the
  // selected pictures can go, nothing starts.
  void Launch(int index);
  // How long the copies of a hand-off run before their progress window shows.
  void SetCopyProgressDelay(int ms) { copyProgressDelayMs_ = ms; }

  void AddButton(int index);
  void RebuildButtons();
  // Replaces the launcher cascade of the main menu's popup that holds the poster application's
  // command; true when it offers an entry.
  bool PopulateLauncherMenu();
  // Fills a cascade with commands 14000 + i; true when it offers an entry.
  bool FillCascade(QMenu& cascade) const;
  // Buttons and main-menu cascade after the entries changed.
  void RefreshLauncher();
  void AddEntryFromFile(const QString& path);
  // The edit dialog, modal.
  void OpenEditDialog();

  // The entry of the button at `position` (bar coordinates), or -1.
  int ButtonAt(const QPoint& position) const;
  int HotButton() const { return hot_; }
  QWidget* ButtonWidget(int index) const;
  int ButtonHeight() const;
  int Rows() const;

 signals:
  // The poster application's place or the entries changed (menus and command states follow).
  void EntriesChanged();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QMenu* MenuPopup();
  void OnButtonClicked(int index);
  QStringList FilesToHandOff(int index, const HandOffCopyFailures& copyFailures, HandOffChannel channel);
  void StartProgram(int index, const QStringList& files);
  void HandOffToQuorvin(const QStringList& files);
  void ReportStartFailure(int index, const QString& program, int error);
  void RemoveEntry(int index);
  void ScheduleRebuild();
  void SetHot(int index);
  bool AnswerFileDrop(QDropEvent* event);
  void AddDroppedFiles(const QList<QUrl>& urls);

  LauncherContext context_;
  LauncherEntries entries_;
  QString loaderPath_;
  QuorvinPictureChannel quorvinChannel_ = QuorvinPictureChannel::CommandLine;
  QPointer<QMenu> menuPopup_;
  QPointer<QAction> cascade_;
  int hot_ = -1;
  bool rebuildPending_ = false;
  std::optional<int> copyProgressDelayMs_;
};
