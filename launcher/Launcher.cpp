/*
 * Runs a toolbar of program buttons and a menu cascade, both built from one list of entries. A
 * button's position equals its entry's index, and a cascade command is an offset plus that index,
 * so a change to the list calls for rebuilding both. A click, or grid pictures dropped on a
 * button, leads to copies being prepared, unfit pictures being reported and the program being
 * started. Program files dropped from outside become entries instead. Buttons are rebuilt through
 * a timer when one of them may still be handling its click.
 */
#include "launcher/Launcher.h"

#include "app/AppSettings.h"
#include "app/ErrorReport.h"
#include "app/FileDropAction.h"
#include "app/OutsideText.h"
#include "app/ResString.h"
#include "catalogue/GridDragToken.h"
#include "catalogue/KestoDoc.h"
#include "launcher/AddEntry.h"
#include "launcher/CopyProgressWindow.h"
#include "launcher/HandOff.h"
#include "launcher/LauncherLog.h"
#include "launcher/LauncherContextMenu.h"
#include "launcher/LauncherEditDlg.h"
#include "launcher/ProgramIcon.h"
#include "launcher/RefusedPicturesReport.h"
#include "mainwnd/CommandIds.h"
#include "platform/base/FileUrl.h"
#include "platform/base/NativeName.h"
#include "platform/process/DetachedStart.h"
#include "platform/resources/MenuLookup.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"
#include "platform/resources/ToolbarTemplate.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <QToolButton>

#include <cerrno>
#include <cstring>

namespace {

constexpr int kToolbarResourceId = 129;
constexpr int kCascadeTitleId = 5175;
constexpr uint16_t kOldQuorvinError = 13;
constexpr uint16_t kStartFailedError = 14;
constexpr uint32_t kLineBreakReasonId = 5232;
const QString kCooperationFileName = QStringLiteral("QV_CoopRation.txt");

// A program that is gone or cannot run leaves the launcher; a start that failed for want of
// resources or with too many images keeps it.
bool IsUnrunnableProgram(int error) {
  // E2BIG, the error for too many arguments, and EAGAIN or ENOMEM are not listed, so those
  // failures keep the entry.
  return error == ENOENT || error == EACCES || error == ENOEXEC || error == ENOTDIR || error == ELOOP;
}

// Files to become entries: the grid's own drag carries the selected pictures as files too, but
// a button takes it as the pictures to start its program with.
bool CarriesProgramFiles(const QMimeData* data) { return data->hasUrls() && !IsGridDragToken(data); }

}  // namespace

CLauncher::CLauncher(const LauncherContext& context, QWidget* parent)
    : QToolBar(parent),
      context_(context),
      entries_(context.settings->launcherNames, context.settings->launcherPaths) {
  setObjectName(ControlObjectName(kBarId));
  // The menu comes with the release of the right button, never the main window's bar menu.
  setContextMenuPolicy(Qt::PreventContextMenu);
}

bool CLauncher::Create() {
  const ResourceLibrary* library = CurrentResources();
  const std::optional<ToolbarTemplate> layout =
      library ? ParseToolbarTemplate(library->Toolbar(kToolbarResourceId)) : std::nullopt;
  if (!layout) return false;
  setIconSize(layout->pictureSize);
  setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  setMovable(false);
  setFloatable(false);
  setAcceptDrops(true);
  // Called for its effect: it remembers the popup if the main window already has its menu. If not,
  // a later call looks again.
  MenuPopup();
  return true;
}

void CLauncher::RegisterQuorvin() {
  const QuorvinInstallation installation = ReadQuorvinInstallation();
  loaderPath_ = entries_.RegisterQuorvin(installation);
  quorvinChannel_ = PictureChannel(installation);
  for (int index = 0; index < entries_.Count(); ++index) {
    // Only missing icons are looked up, so one taken from a desktop entry when the program was
    // added stays.
    if (entries_.Icon(index).isNull()) entries_.SetIcon(index, ProgramIcon(entries_.Path(index)));
  }
  RebuildButtons();
  emit EntriesChanged();
}

// The popup of the main window's menu that holds the poster application's command.
QMenu* CLauncher::MenuPopup() {
  if (menuPopup_) return menuPopup_;
  auto* mainWindow = qobject_cast<QMainWindow*>(window());
  // `menuWidget` is tested first because `menuBar()` would create an empty menu bar where there is
  // none.
  if (mainWindow && mainWindow->menuWidget()) menuPopup_ = PopupHoldingCommand(*mainWindow->menuBar(), cmd::kPosterApp);
  return menuPopup_;
}

// Must be called in index order from an empty bar, since the hit test takes an action's position
// for its entry's index.
void CLauncher::AddButton(int index) {
  if (!entries_.IsValid(index)) return;
  // The button shows the program's name as it is, and so does the bar's overflow menu.
  const QString name = AsMenuText(entries_.Name(index));
  QAction* action = addAction(entries_.Icon(index), name);
  action->setIconText(name);
  // Marks the action as a program button, which is what ButtonAt looks for.
  action->setData(cmd::kLauncherButton);
  action->setToolTip(AsToolTip(DisplayName(entries_.Name(index) + QLatin1Char('\n') + entries_.Path(index))));
  // The index is captured by value, so it is right only until the list changes; the rebuild
  // connects new actions with new indices.
  connect(action, &QAction::triggered, this, [this, index] { OnButtonClicked(index); });
}

void CLauncher::RebuildButtons() {
  // Cleared first, so a rebuild already queued by ScheduleRebuild finds nothing left to do.
  rebuildPending_ = false;
  // `hot_` is a position among the old buttons, so the mark has to go while they still exist.
  SetHot(-1);
  const QList<QAction*> old = actions();
  for (QAction* action : old) {
    removeAction(action);
    // Deleted later because the action may still be sending its signal further up the call stack.
    action->deleteLater();
  }
  for (int index = 0; index < entries_.Count(); ++index) AddButton(index);
}

// A button is never deleted while its own click is being handled.
void CLauncher::ScheduleRebuild() {
  // Several requests before the timer fires end in one rebuild.
  if (rebuildPending_) return;
  rebuildPending_ = true;
  QTimer::singleShot(0, this, [this] {
    if (rebuildPending_) RebuildButtons();
  });
}

void CLauncher::OnButtonClicked(int index) {
  Launch(index);
  ScheduleRebuild();
}

bool CLauncher::FillCascade(QMenu& cascade) const {
  bool offered = false;
  for (int index = entries_.FirstOrdinary(); index < entries_.Count(); ++index) {
    // The command carries the entry's index, not its place in the cascade: when the first ordinary
    // entry is 1, the first item gets the offset plus 1.
    cascade.addAction(AsMenuText(entries_.Name(index)))->setData(cmd::kFirstLauncherEntry + index);
    offered = true;
  }
  return offered;
}

// Replaces the whole cascade instead of editing it, so its commands match the present indices.
// False when there is no popup or no ordinary entry to offer; in the latter case the cascade is
// still there, but disabled.
bool CLauncher::PopulateLauncherMenu() {
  QMenu* popup = MenuPopup();
  if (!popup) return false;
  const QString title = LoadResString(kCascadeTitleId);
  // The frame's placeholder cascade, until the launcher has put its own there.
  if (!cascade_) cascade_ = FindCascade(*popup, title);
  if (cascade_) {
    QMenu* old = cascade_->menu();
    popup->removeAction(cascade_);
    if (old) old->deleteLater();
  }
  auto* cascade = new QMenu(title, popup);
  const bool offered = FillCascade(*cascade);
  cascade_ = popup->addMenu(cascade);
  cascade_->setEnabled(offered);
  return offered;
}

void CLauncher::RefreshLauncher() {
  RebuildButtons();
  if (PopulateLauncherMenu()) {
    setEnabled(true);
    repaint();
  }
  emit EntriesChanged();
}

// The leading :: reaches the free function that this member's name hides. The views are not
// updated here; AddDroppedFiles does that once, after its last file.
void CLauncher::AddEntryFromFile(const QString& path) { ::AddEntryFromFile(entries_, path); }

void CLauncher::OpenEditDialog() {
  CLauncherEditDlg dialog(*this, window());
  dialog.exec();
}

// Prepares the copies first, since both ways of passing pictures read the paths this step leaves
// in the items. A cancelled copy run ends the launch before anything is reported or started.
void CLauncher::Launch(int index) {
  if (!entries_.IsValid(index) || !context_.document) return;
  const std::optional<HandOffCopyFailures> copyFailures =
      PrepareHandOffCopiesWithProgress(*context_.document, window(), copyProgressDelayMs_);
  if (!copyFailures) return;
  const int selected = context_.document->m_images.CountSelected();
  // Entry 0 is special only while the list says the poster application is first, and only with
  // pictures selected. Without a channel for pictures it is refused with a message; with a loader
  // it gets a list file; with neither case true it is started below like any other program.
  if (index == 0 && entries_.QuorvinFirst() && selected > 0) {
    if (quorvinChannel_ == QuorvinPictureChannel::None) {
      ReportError(ErrorCode(kOldQuorvinError));
      return;
    }
    if (!loaderPath_.isEmpty()) {
      HandOffToQuorvin(FilesToHandOff(index, *copyFailures, HandOffChannel::LineList));
      return;
    }
  }
  // An empty selection starts the program without arguments, for the poster application as well.
  if (selected == 0) {
    StartProgram(index, {});
    return;
  }
  const QStringList files = FilesToHandOff(index, *copyFailures, HandOffChannel::CommandLine);
  // Empty here means that no selected picture could go. The report has told the user, and the
  // program is not started without them.
  if (!files.isEmpty()) StartProgram(index, files);
}

// The files entry `index` gets; the pictures it does not get are reported first (the copies'
// progress window is gone by then, so the message is on top).
QStringList CLauncher::FilesToHandOff(int index, const HandOffCopyFailures& copyFailures, HandOffChannel channel) {
  const HandOffSelection selection =
      SelectHandOff(context_.document->m_images, copyFailures, channel, LoadResString(kLineBreakReasonId));
  ReportRefusedPictures(window(), entries_.Name(index), selection.refused);
  return selection.files;
}

void CLauncher::StartProgram(int index, const QStringList& files) {
  const QString program = entries_.Path(index);
  DetachedStartRequest request{NativeName(program), {}, {}};
  // Each file is an argument of its own, in the file system's bytes like the program's path.
  for (const QString& file : files) request.arguments.append(NativeName(file));
  const DetachedStartResult result = StartDetached(request);
  if (result.error) ReportStartFailure(index, program, result.error);
}

void CLauncher::HandOffToQuorvin(const QStringList& files) {
  if (files.isEmpty()) return;
  const QString file = *context_.workDir + QLatin1Char('/') + kCooperationFileName;
  if (!WriteCooperationFile(file, files)) {
    // Copied at once, because the calls that follow may change errno.
    const int error = errno;
    ReportError(ErrorCode(kStartFailedError), file, QString::fromLocal8Bit(std::strerror(error)));
    return;
  }
  // The loader receives the list file's path after "-t", not the pictures, so a large selection
  // does not lengthen the command line. The last value is the loader's own folder.
  const DetachedStartRequest request{NativeName(loaderPath_),
                                     {QByteArrayLiteral("-t"), NativeName(file)},
                                     NativeName(QFileInfo(loaderPath_).absolutePath())};
  const DetachedStartResult result = StartDetached(request);
  // Index 0 is right because Launch comes here for that entry alone. If the loader cannot be run,
  // the entry is removed.
  if (result.error) ReportStartFailure(0, loaderPath_, result.error);
}

void CLauncher::ReportStartFailure(int index, const QString& program, int error) {
  qCWarning(lcLauncher).noquote().nospace() << "could not start " << program << ": " << std::strerror(error);
  ReportError(ErrorCode(kStartFailedError), program, QString::fromLocal8Bit(std::strerror(error)));
  // Comes last: after the removal `index` names the following entry or none.
  if (IsUnrunnableProgram(error)) RemoveEntry(index);
}

// Later entries move down by one, so the cascade is refilled at once for its commands to match.
// The buttons wait for the timer, since the removal can come from a click on one of them.
void CLauncher::RemoveEntry(int index) {
  entries_.Remove(index);
  PopulateLauncherMenu();
  ScheduleRebuild();
  emit EntriesChanged();
}

// The entry index of the button at `position`, or -1 over empty space and over actions that are
// not program buttons.
int CLauncher::ButtonAt(const QPoint& position) const {
  QAction* action = actionAt(position);
  if (!action || action->data().toInt() != cmd::kLauncherButton) return -1;
  return static_cast<int>(actions().indexOf(action));
}

// Null for an index outside the bar, -1 included, which lets SetHot use -1 for no button.
QWidget* CLauncher::ButtonWidget(int index) const {
  const QList<QAction*> all = actions();
  return index >= 0 && index < all.size() ? widgetForAction(all[index]) : nullptr;
}

int CLauncher::ButtonHeight() const {
  const QWidget* first = ButtonWidget(0);
  return first ? first->height() : 0;
}

int CLauncher::Rows() const {
  const QWidget* first = ButtonWidget(0);
  if (!first || first->height() <= 0) return 1;
  // Whole rows only: a bar 130 high with buttons of 60 has 2. A bar lower than one button still
  // counts as 1.
  return std::max(1, height() / first->height());
}

void CLauncher::mouseReleaseEvent(QMouseEvent* event) {
  const std::optional<int> command = RunLauncherContextMenu(this, event);
  // No value means the menu did not deal with this release, so the toolbar gets it. A value other
  // than the edit command needs nothing more.
  if (!command) {
    QToolBar::mouseReleaseEvent(event);
  } else if (*command == cmd::kLauncherEdit) {
    OpenEditDialog();
  }
}

// Qt tells a bar nothing about the pointer during a drag, so the launcher marks the button
// under it itself.
void CLauncher::SetHot(int index) {
  // Moves within one button arrive often and end here without repainting.
  if (hot_ == index) return;
  if (QWidget* old = ButtonWidget(hot_)) {
    // Styles draw a button as hovered by this attribute; setting it repaints nothing, hence the
    // `update`.
    old->setAttribute(Qt::WA_UnderMouse, false);
    old->update();
  }
  hot_ = index;
  if (QWidget* button = ButtonWidget(hot_)) {
    button->setAttribute(Qt::WA_UnderMouse, true);
    button->update();
  }
}

// Programs dropped from outside are taken as copies or links, never moved; false when the drag
// carries no files.
bool CLauncher::AnswerFileDrop(QDropEvent* event) {
  if (!CarriesProgramFiles(event->mimeData())) return false;
  const Qt::DropAction action = FileDropAction(event->possibleActions());
  event->setDropAction(action);
  event->setAccepted(action != Qt::IgnoreAction);
  // True means the event has been answered, not that it was accepted: with no usable drop action
  // it is refused, so dropEvent asks `isAccepted` as well.
  return true;
}

void CLauncher::dragEnterEvent(QDragEnterEvent* event) {
  if (AnswerFileDrop(event)) return;
  if (!IsGridDragToken(event->mimeData())) {
    event->ignore();
    return;
  }
  // Accepted anywhere so the moves arrive; only a button takes the drop.
  event->accept();
  dragMoveEvent(event);
}

void CLauncher::dragMoveEvent(QDragMoveEvent* event) {
  if (AnswerFileDrop(event)) return;
  const int hit = ButtonAt(event->position().toPoint());
  SetHot(hit);
  // The answer changes with the pointer: a copy over a button, a refusal between and beside them.
  if (hit >= 0) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->setDropAction(Qt::IgnoreAction);
    event->ignore();
  }
}

void CLauncher::dragLeaveEvent(QDragLeaveEvent* event) {
  SetHot(-1);
  QToolBar::dragLeaveEvent(event);
}

void CLauncher::dropEvent(QDropEvent* event) {
  // Cleared before anything else, so the mark goes however the drop ends, and before Launch can
  // open a window.
  SetHot(-1);
  if (AnswerFileDrop(event)) {
    if (event->isAccepted()) AddDroppedFiles(event->mimeData()->urls());
    return;
  }
  const int hit = IsGridDragToken(event->mimeData()) ? ButtonAt(event->position().toPoint()) : -1;
  if (hit < 0) {
    event->ignore();
    return;
  }
  // The drop is answered before Launch, which can show progress and messages and so take a while.
  event->setDropAction(Qt::CopyAction);
  event->accept();
  Launch(hit);
  ScheduleRebuild();
}

void CLauncher::AddDroppedFiles(const QList<QUrl>& urls) {
  for (const QUrl& url : urls) {
    // Tested again for each file, since each one added brings the list nearer its limit; the
    // remaining files are passed over.
    if (entries_.Count() >= LauncherEntries::kMaxEntries) break;
    if (url.isLocalFile()) AddEntryFromFile(LocalPathOfUrl(url));
  }
  // One refresh for the whole drop, also when no file became an entry.
  RefreshLauncher();
}
