/*
 * Builds a toolbar from one fixed table, which gives the order of the buttons, their command
 * numbers and their cells in the picture strips. Build checks the strips, then AddButton makes an
 * action for each command and files it in actions_, through which the state queries and ButtonFor
 * find it. Right-button events are swallowed in two places, on the buttons by the event filter and
 * on the bar itself by event().
 */
#include "mainwnd/ToolbarEx.h"

#include "mainwnd/CommandIds.h"

#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ScaledBitmap.h"

#include <QAction>
#include <QMouseEvent>
#include <QToolButton>

namespace {

// Marks a separator in the table, so no button can have command number 0.
constexpr int kSeparator = 0;
constexpr int kMinButtonWidth = 24;
constexpr int kMaxButtonWidth = 600;

struct Position {
  int commandId;  // kSeparator for a separator
  int image;
};

// Left to right: folder mode; conversion, print; select all, clear selection, turn back, turn on,
// remove, restore; the three thumbnail sizes; help and the printer's web information.
constexpr Position kPositions[] = {
    {cmd::kFolderMode, 0}, {kSeparator, -1},     {cmd::kConvert, 1},      {cmd::kPrint, 2},
    {kSeparator, -1},      {cmd::kSelectAll, 3}, {cmd::kSelectNone, 4},   {cmd::kTurnBack, 5},
    {cmd::kTurnOn, 6},     {cmd::kRemove, 7},    {cmd::kUndoRemove, 8},   {kSeparator, -1},
    {cmd::kThumbLarge, 9}, {cmd::kThumbMedium, 10}, {cmd::kThumbSmall, 11}, {kSeparator, -1},
    {cmd::kHelp, 12},      {cmd::kPrinterWebInfo, 13},
};
constexpr int kImagesUsed = 14;

ScaledBitmap Cell(const ScaledBitmap& strip, int image) {
  // Image 5 is the square that starts at x = 5 * 24 = 120.
  return strip.Copy(QRect(image * CToolbarEx::kImageSize, 0, CToolbarEx::kImageSize, CToolbarEx::kImageSize));
}

// A command's tooltip: the part of its string after the first line feed (the part before it is
// the status-bar prompt).
QString TooltipOf(const ResourceLibrary& library, int commandId) {
  // A string of "Prints the list", a line feed and "Print" gives "Print"; one without a line feed
  // gives no tooltip text.
  const QString text = library.String(static_cast<uint32_t>(commandId));
  const qsizetype feed = text.indexOf('\n');
  return feed < 0 ? QString() : text.mid(feed + 1);
}

bool IsRightButtonEvent(const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
      return static_cast<const QMouseEvent*>(event)->button() == Qt::RightButton;
    // Also covers a context menu asked for from the keyboard, which has no mouse button.
    case QEvent::ContextMenu:
      return true;
    default:
      return false;
  }
}

}  // namespace

CToolbarEx::CToolbarEx(QWidget* parent) : QToolBar(parent) {
  setObjectName(QStringLiteral("MainToolbar"));
  setMovable(false);
  setFloatable(false);
  setIconSize(QSize(kImageSize, kImageSize));
  setContextMenuPolicy(Qt::PreventContextMenu);
}

QList<int> CToolbarEx::ButtonCommands() {
  QList<int> commands;
  for (const Position& position : kPositions) {
    if (position.commandId != kSeparator) commands << position.commandId;
  }
  return commands;
}

bool CToolbarEx::Build(const ResourceLibrary& library) {
  const ScaledBitmap normal = ScaledBitmap::LoadMasked(library, kNormalStrip);
  const ScaledBitmap hot = ScaledBitmap::LoadMasked(library, kHotStrip);
  const ScaledBitmap disabled = ScaledBitmap::LoadMasked(library, kDisabledStrip);
  // All three strips are checked before anything is added, so a failure leaves the bar as it was.
  // Fourteen images of 24 need a width of at least 336.
  for (const ScaledBitmap* strip : {&normal, &hot, &disabled}) {
    const QSize size = strip->LogicalSize();
    if (size.width() < kImagesUsed * kImageSize || size.height() < kImageSize) return false;
  }
  for (const Position& position : kPositions) {
    if (position.commandId == kSeparator) {
      addSeparator();
      continue;
    }
    QIcon icon;
    Cell(normal, position.image).AddTo(icon, QIcon::Normal);
    Cell(hot, position.image).AddTo(icon, QIcon::Active);
    Cell(disabled, position.image).AddTo(icon, QIcon::Disabled);
    AddButton(position.commandId, icon, TooltipOf(library, position.commandId));
  }
  return true;
}

void CToolbarEx::AddButton(int commandId, const QIcon& icon, const QString& tip) {
  auto* action = addAction(icon, tip);
  action->setData(commandId);
  action->setToolTip(tip);
  // The action must be in actions_ first, since ButtonFor looks it up there.
  actions_.insert(commandId, action);
  QToolButton* button = ButtonFor(commandId);
  button->setObjectName(QStringLiteral("command_%1").arg(commandId));
  button->setMinimumWidth(kMinButtonWidth);
  button->setMaximumWidth(kMaxButtonWidth);
  button->installEventFilter(this);
}

bool CToolbarEx::IsCommandEnabled(int commandId) const {
  // value() gives null for a command without a button, which then reads as disabled.
  const QAction* action = actions_.value(commandId);
  return action && action->isEnabled();
}

bool CToolbarEx::IsCommandChecked(int commandId) const {
  const QAction* action = actions_.value(commandId);
  return action && action->isChecked();
}

QToolButton* CToolbarEx::ButtonFor(int commandId) const {
  QAction* action = actions_.value(commandId);
  return action ? qobject_cast<QToolButton*>(widgetForAction(action)) : nullptr;
}

bool CToolbarEx::eventFilter(QObject* watched, QEvent* event) {
  // The buttons receive their mouse events before the bar does, so the bar's event() alone would
  // not stop a right click on them.
  if (IsRightButtonEvent(event)) return true;
  return QToolBar::eventFilter(watched, event);
}

bool CToolbarEx::event(QEvent* event) {
  if (IsRightButtonEvent(event)) {
    // Accepted, so that Qt does not pass the event on to the parent widget.
    event->accept();
    return true;
  }
  return QToolBar::event(event);
}
