// Mouse, keys and context menus of the thumbnail view.
#include "app/ResString.h"
#include "catalogue/InputCodes.h"
#include "catalogue/KestoDoc.h"
#include "catalogue/ThumbView.h"
#include "mainwnd/CommandIds.h"
#include "platform/resources/MenuTemplate.h"
#include "platform/resources/ResourceLibrary.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

namespace {

constexpr uint32_t kSelectionTextId = 5062;
constexpr uint32_t kLauncherCascadeTextId = 5175;
constexpr int kItemMenuId = 2010;
constexpr int kSpaceMenuId = 2011;

// Alt and other modifiers are dropped. Mouse presses and key navigation both use these flags, so
// Ctrl and Shift reach the document in one form from either.
uint32_t KeyFlagsOf(Qt::KeyboardModifiers modifiers) {
  uint32_t flags = 0;
  if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
  if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
  return flags;
}

// The result 0 marks a key the grid has no use for, and keyPressEvent then leaves it to the base
// class. Both Enter keys give VK_RETURN.
int VirtualKeyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    default: return 0;
  }
}

// Popup 0 of a menu resource, filled into `menu`; false when the library has no such menu.
bool FillFromMenuResource(QMenu& menu, int menuId) {
  const ResourceLibrary* library = CurrentResources();
  if (!library) return false;
  const std::vector<MenuNode> popups = ParseMenuTemplate(library->MenuTemplate(static_cast<uint32_t>(menuId)));
  if (popups.empty()) return false;
  FillMenu(&menu, popups.front().children);
  return true;
}

// Checks the command of `index` among `count` commands from `first`; an index out of range is
// reset to 0 first.
void CheckOneOf(QMenu& menu, int first, int count, int32_t& index) {
  // `index` is a reference into the settings when ShowSpaceMenu calls this, so the reset changes
  // the setting itself and not only the mark shown. With `count` 3, a stored 5 becomes 0 and the
  // first command is checked.
  if (index < 0 || index >= count) index = 0;
  for (QAction* action : menu.actions()) {
    const int command = action->data().toInt();
    // The commands must have consecutive ids in index order: with `first` 100 and `count` 3, index
    // 1 checks 101 and unchecks 100 and 102. Entries outside that range keep their state.
    if (command < first || command >= first + count) continue;
    action->setCheckable(true);
    action->setChecked(command == first + index);
  }
}

}  // namespace

bool CThumbView::IgnoresInput() const { return !context_.document || *context_.loading != 0; }

// Event positions are relative to the viewport, while the document is asked in coordinates of the
// whole scrolled grid. With the view scrolled down by 300, a press at (10.7, 20.2) becomes (10,
// 320); fractions are cut off.
POINT CThumbView::ContentPoint(const QPointF& viewPoint) const {
  const POINT scroll = ScrollPosition();
  return {int(viewPoint.x()) + scroll.x, int(viewPoint.y()) + scroll.y};
}

CThumbItem* CThumbView::ItemAt(POINT contentPoint) { return context_.document->m_images.ItemAt(contentPoint); }

// The cells must be drawn into the back buffer first, since the repaint only copies that buffer to
// the screen.
void CThumbView::RedrawSelection() {
  grid_.DrawAllCells(TRUE);
  viewport()->repaint();
}

void CThumbView::ReportSelection() {
  const int selected = context_.document->m_images.CountSelected();
  emit SelectionTextChanged(FormatResText(LoadResString(kSelectionTextId), {QString::number(selected)}));
  emit CommandStatesChanged();
}

void CThumbView::mousePressEvent(QMouseEvent* event) {
  QAbstractScrollArea::mousePressEvent(event);
  event->accept();  // the grid takes every button; nothing goes on to the window below
  if (IgnoresInput()) return;
  const POINT point = ContentPoint(event->position());
  const uint32_t flags = KeyFlagsOf(event->modifiers());
  CKestoDoc& document = *context_.document;
  if (event->button() == Qt::LeftButton) {
    const BOOL hit = document.OnThumbLButtonDown(flags, point.x, point.y);
    RedrawSelection();
    // Cleared before the hit is looked at, so a press on empty space cannot leave an earlier start
    // point behind. The point is kept in viewport coordinates, as mouseMoveEvent compares it with
    // later event positions.
    dragFrom_.reset();
    if (hit) dragFrom_ = event->position().toPoint();
    ReportSelection();
  } else if (event->button() == Qt::RightButton) {
    // The answer is kept until the button is released, when ShowContextMenu picks the item menu or
    // the space menu by it.
    m_bRightHit = document.OnThumbRButtonDown(flags, point.x, point.y);
    RedrawSelection();
    ReportSelection();
  }
}

// A drag starts once the pointer leaves the drag distance with the button held, as a press on
// a thumbnail without moving is only a click.
void CThumbView::mouseMoveEvent(QMouseEvent* event) {
  QAbstractScrollArea::mouseMoveEvent(event);
  event->accept();
  if (!dragFrom_ || !(event->buttons() & Qt::LeftButton)) return;
  // The distance is the sum of both offsets: with a start distance of 10, a move of 6 across and 3
  // down is still a click, and 6 across and 4 down starts the drag.
  if ((event->position().toPoint() - *dragFrom_).manhattanLength() < QApplication::startDragDistance()) return;
  // Forgotten before StartDrag, which runs its own event loop until the drop; a move handled
  // during or after it must not start a second drag from the same press.
  dragFrom_.reset();
  if (!IgnoresInput()) StartDrag();
}

void CThumbView::mouseReleaseEvent(QMouseEvent* event) {
  QAbstractScrollArea::mouseReleaseEvent(event);
  event->accept();
  // Done before the input check, so a release while thumbnails load still ends the pending drag.
  if (event->button() == Qt::LeftButton) dragFrom_.reset();
  if (event->button() != Qt::RightButton || IgnoresInput()) return;
  ShowContextMenu(event->globalPosition().toPoint());
  emit CommandStatesChanged();
}

void CThumbView::mouseDoubleClickEvent(QMouseEvent* event) {
  QAbstractScrollArea::mouseDoubleClickEvent(event);
  event->accept();
  if (IgnoresInput() || event->button() != Qt::LeftButton) return;
  // With Shift or Ctrl held, a double-click is only part of selecting and opens nothing.
  if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) return;
  if (ViewMode() == kWorkListMode) OpenPreviewOf(ItemAt(ContentPoint(event->position())));
  emit CommandStatesChanged();
}

void CThumbView::OpenPreviewOf(CThumbItem* item) {
  // Decoder code 0 means the picture cannot be drawn, as in DrawThumbnailPixels, so there is
  // nothing to preview. A null item is ignored as well, which lets callers pass on a lookup result
  // unchecked.
  if (item && item->decoderCode != 0) emit PreviewRequested(item);
}

void CThumbView::keyPressEvent(QKeyEvent* event) {
  // Keys are also ignored while the left button is down, so the selection cannot change under a
  // press that may become a drag.
  if (IgnoresInput() || (QApplication::mouseButtons() & Qt::LeftButton)) return;
  const int key = VirtualKeyOf(event->key());
  if (key == 0) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  event->accept();
  if (key == VK_RETURN) {
    if (ViewMode() == kWorkListMode) OpenPreviewOf(context_.document->m_images.FocusedItem());
  } else if (CThumbItem* target = context_.document->m_images.KeyNavigate(key, KeyFlagsOf(event->modifiers()))) {
    // Thumbnails are drawn again only if the view had to scroll to reach the target; otherwise
    // redrawing the selection is enough.
    if (grid_.ScrollIntoView(*target)) grid_.DrawThumbnails(nullptr);
    RedrawSelection();
  }
  ReportSelection();
}

// Typing goes to the grid, never to an input method, while the grid has the focus.
void CThumbView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  // The old value must be read before the attribute is switched off, because focusOutEvent puts it
  // back.
  savedInputMethod_ = testAttribute(Qt::WA_InputMethodEnabled);
  setAttribute(Qt::WA_InputMethodEnabled, false);
}

void CThumbView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  setAttribute(Qt::WA_InputMethodEnabled, savedInputMethod_);
}

void CThumbView::ShowContextMenu(const QPoint& globalPosition) {
  if (m_bRightHit) {
    ShowItemMenu(globalPosition);
  } else {
    ShowSpaceMenu(globalPosition);
  }
}

// The item menu ends with the launcher's cascade; it offers entries only in the work list and
// only when the launcher has programs besides the poster application.
void CThumbView::ShowItemMenu(const QPoint& globalPosition) {
  QMenu menu(this);
  if (!FillFromMenuResource(menu, kItemMenuId)) return;
  QMenu* cascade = menu.addMenu(LoadResString(kLauncherCascadeTextId));
  // The order of the tests matters: the filler runs only in work list mode and only once it is
  // set, as calling an empty std::function throws. When nothing is offered the cascade stays in
  // the menu, greyed.
  const bool offered = ViewMode() == kWorkListMode && fillLauncherMenu_ && fillLauncherMenu_(*cascade);
  cascade->menuAction()->setEnabled(offered);
  RunMenu(menu, globalPosition);
}

void CThumbView::ShowSpaceMenu(const QPoint& globalPosition) {
  QMenu menu(this);
  if (!FillFromMenuResource(menu, kSpaceMenuId)) return;
  CheckOneOf(menu, cmd::kThumbLarge, 3, context_.settings->thumbnailSize);
  CheckOneOf(menu, cmd::kSortByName, 4, context_.settings->sortOrder);
  RunMenu(menu, globalPosition);
}

void CThumbView::RunMenu(QMenu& menu, const QPoint& globalPosition) {
  // Applied last, after the callers have added their entries and check marks, so the source sees
  // the finished menu and has the final say on its states.
  if (applyMenuStates_) applyMenuStates_(menu);
  // exec blocks until the menu closes and returns null if it was dismissed. An entry whose data is
  // 0 carries no command and emits nothing.
  const QAction* chosen = menu.exec(globalPosition);
  if (chosen && chosen->data().toInt() != 0) emit CommandChosen(chosen->data().toInt());
}
