/*
 * Builds the preview's toolbar from a table of positions and keeps its combo box in step with a
 * zoom shared by reference with the window. A choice from the list arrives in OnSelectionChanged,
 * Enter in ApplyZoomText and leaving the box in OnComboFocusOut; each turns the text into zoom_
 * and may have the host repaint. Two short timers rewrite the box's text after the event in hand
 * is over. Build has to succeed before the zoom methods are called, as they use combo_ without a
 * check.
 */
#include "mainwnd/ZoomToolBar.h"

#include "app/ZoomMath.h"
#include "mainwnd/CommandIds.h"
#include "platform/resources/ResourceLibrary.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimerEvent>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int kImageSize = 24;
constexpr int kImageCount = 7;
constexpr int kSeparatorWidth = 8;
constexpr int kComboTopOffset = 5;
constexpr int kComboDroppedWidth = 130;
constexpr int kComboFontPoints = 9;
constexpr int kLabelTop = 10;
constexpr int kSeparator = 0;
constexpr int kComboSlot = -1;

struct Position {
  int commandId;  // kSeparator, kComboSlot or a command
  int image;
  int tooltip;  // string number, 0 for none
};

// The index here is the position that HitTest returns, so the order also decides which tooltip a
// point gets.
constexpr Position kPositions[CZoomToolBar::kPositionCount] = {
    {cmd::kPreviewPrint, 0, 5113},       {kSeparator, -1, 0},     {cmd::kTurnBack, 1, 5114},
    {cmd::kTurnOn, 2, 5115},             {kSeparator, -1, 0},     {cmd::kPreviewPrevious, 3, 5117},
    {cmd::kPreviewNext, 4, 5118},        {kSeparator, -1, 0},     {cmd::kPreviewCorrection, 5, 5116},
    {kSeparator, -1, 0},                 {kComboSlot, -1, 5119},  {kSeparator, -1, 0},
    {cmd::kPreviewHelp, 6, 5120},
};

// Strips: without correction 132 normal, 130 hot, 131 disabled; with it 135, 133, 134.
constexpr int kStripIds[2][3] = {{132, 130, 131}, {135, 133, 134}};

int ResNumber(const ResourceLibrary& library, uint32_t id) { return library.String(id).trimmed().toInt(); }

// Item 10 of the bar: the label in front of the zoom combo, which sits over the item's rest.
class ComboSlot : public QWidget {
 public:
  ComboSlot(const ResourceLibrary& library, QWidget* parent) : QWidget(parent), label_(library.String(5052)) {
    font_.setFamily(library.String(5051));
    font_.setPixelSize(std::max(1, ResNumber(library, 5193)));
    font_.setWeight(QFont::Normal);
    font_.setStyleHint(QFont::SansSerif);
    // The width becomes a percentage of the font height: 12 against 16 pixels gives a stretch of
    // 75. A width of 0 keeps the natural one.
    if (const int width = ResNumber(library, 5174); width > 0) font_.setStretch(width * 100 / font_.pixelSize());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setFont(font_);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawText(QRect(0, kLabelTop, width(), height() - kLabelTop), Qt::AlignLeft | Qt::AlignTop, label_);
  }

 private:
  QString label_;
  QFont font_;
};

bool IsRightButton(const QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: return static_cast<const QMouseEvent*>(event)->button() == Qt::RightButton;
    case QEvent::ContextMenu: return true;
    default: return false;
  }
}

QString PercentText(int percent) { return QStringLiteral("%1%").arg(percent); }

}  // namespace

// ZoomState holds references, so the copy in zoom_ still writes to the owner's fields; they and
// the host must stay alive while the bar uses them.
CZoomToolBar::CZoomToolBar(ZoomState zoom, ZoomHost& host, QWidget* parent)
    : QToolBar(parent), zoom_(zoom), host_(host) {
  setObjectName(QStringLiteral("ZoomToolBar"));
  setMovable(false);
  setFloatable(false);
  setIconSize(QSize(kImageSize, kImageSize));
  setContextMenuPolicy(Qt::PreventContextMenu);
}

CZoomToolBar::~CZoomToolBar() {
  // The combo box goes after this body, with the bar's widgets. Its line edit then loses the
  // focus and the combo reports its text as chosen: that must reach neither this half-destroyed
  // bar nor the window it zooms, which is usually going too.
  if (!combo_) return;
  // The disconnect keeps the activated signal from OnSelectionChanged, and removing the filters
  // keeps the focus loss from OnComboFocusOut, which would write the shared zoom and could call
  // the host.
  combo_->disconnect(this);
  combo_->removeEventFilter(this);
  combo_->lineEdit()->removeEventFilter(this);
}

bool CZoomToolBar::Build(const ResourceLibrary& library) {
  for (int set = 0; set < 2; ++set) {
    for (int kind = 0; kind < 3; ++kind) {
      strips_[set][kind] = ScaledBitmap::LoadMasked(library, kStripIds[set][kind]);
      const QSize size = strips_[set][kind].LogicalSize();
      if (size.width() < kImageCount * kImageSize || size.height() < kImageSize) return false;
    }
  }
  // Read before the positions are laid out, because MakeComboPlaceholder adds it as the list's
  // last entry.
  fitEntry_ = library.String(5050);
  for (int position = 0; position < kPositionCount; ++position) {
    const int commandId = kPositions[position].commandId;
    if (commandId == kSeparator) {
      auto* gap = new QWidget(this);
      gap->setFixedWidth(kSeparatorWidth);
      // Gaps go into positions_ too, which keeps its indexes equal to those of kPositions.
      positions_ << addWidget(gap);
    } else if (commandId == kComboSlot) {
      positions_ << addWidget(MakeComboPlaceholder(library));
    } else {
      AddButton(library, position, commandId);
    }
  }
  // The buttons have no pictures until here: the icons are set through actions_, which is full
  // only now.
  return SetCorrectionPictures(false);
}

void CZoomToolBar::AddButton(const ResourceLibrary& library, int position, int commandId) {
  QAction* action = addAction(QString());
  action->setData(commandId);
  action->setToolTip(library.String(kPositions[position].tooltip));
  positions_ << action;
  actions_.insert(commandId, action);
  QToolButton* button = ButtonFor(commandId);
  button->setObjectName(QStringLiteral("command_%1").arg(commandId));
  button->installEventFilter(this);
}

QWidget* CZoomToolBar::MakeComboPlaceholder(const ResourceLibrary& library) {
  auto* slot = new ComboSlot(library, this);
  const int slotWidth = ResNumber(library, 5172);
  const int comboLeft = ResNumber(library, 5173);
  combo_ = new QComboBox(slot);
  combo_->setObjectName(QStringLiteral("id_%1").arg(cmd::kPreviewZoomCombo));
  combo_->setEditable(true);
  // Typed zooms must not become list entries, and without a completer a typed "1" stays "1"
  // instead of being filled in to match an entry.
  combo_->setInsertPolicy(QComboBox::NoInsert);
  combo_->setCompleter(nullptr);
  combo_->setFont(QFont(library.String(5051), kComboFontPoints));
  combo_->addItems(library.String(5049).split(',', Qt::SkipEmptyParts));
  combo_->addItem(fitEntry_);
  combo_->view()->setMinimumWidth(kComboDroppedWidth);
  combo_->setToolTip(library.String(5119));
  combo_->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
  // With a slot of 130 and a combo starting at 50, the combo is 80 wide and the label shows in the
  // 50 to its left.
  combo_->setGeometry(comboLeft, kComboTopOffset, std::max(1, slotWidth - comboLeft), combo_->sizeHint().height());
  slot->setFixedSize(slotWidth, combo_->height() + 2 * kComboTopOffset);
  slot->setToolTip(library.String(5119));
  for (QObject* watched : {static_cast<QObject*>(combo_), static_cast<QObject*>(combo_->lineEdit())})
    watched->installEventFilter(this);
  connect(combo_, &QComboBox::activated, this, &CZoomToolBar::OnSelectionChanged);
  return slot;
}

bool CZoomToolBar::SetCorrectionPictures(bool corrected) {
  corrected_ = corrected;
  const ScaledBitmap* strips = strips_[corrected ? 1 : 0];
  if (strips[0].isNull()) return false;
  for (int position = 0; position < kPositionCount; ++position) {
    QAction* action = actions_.value(kPositions[position].commandId);
    if (!action) continue;
    const QRect cell(kPositions[position].image * kImageSize, 0, kImageSize, kImageSize);
    QIcon icon;
    strips[0].Copy(cell).AddTo(icon, QIcon::Normal);
    strips[1].Copy(cell).AddTo(icon, QIcon::Active);
    strips[2].Copy(cell).AddTo(icon, QIcon::Disabled);
    action->setIcon(icon);
  }
  return true;
}

bool CZoomToolBar::IsCommandEnabled(int commandId) const {
  const QAction* action = actions_.value(commandId);
  return action && action->isEnabled();
}

bool CZoomToolBar::IsCorrectionChecked() const {
  const QAction* action = actions_.value(cmd::kPreviewCorrection);
  return action && action->isChecked();
}

QToolButton* CZoomToolBar::ButtonFor(int commandId) const {
  QAction* action = actions_.value(commandId);
  return action ? qobject_cast<QToolButton*>(widgetForAction(action)) : nullptr;
}

int CZoomToolBar::HitTest(const QPoint& point) const {
  for (int position = 0; position < positions_.size(); ++position) {
    // Geometry is relative to the bar, and so must the point be. A point on the label or the combo
    // gives 10, the slot that holds both.
    const QWidget* widget = widgetForAction(positions_[position]);
    if (widget && widget->geometry().contains(point)) return position;
  }
  return -1;
}

int CZoomToolBar::TooltipStringOf(int position) {
  return position >= 0 && position < kPositionCount ? kPositions[position].tooltip : 0;
}

void CZoomToolBar::ShowZoom(int percent) { combo_->setEditText(PercentText(percent)); }

bool CZoomToolBar::IsFitEntry(const QString& text) const { return text == fitEntry_; }

// Both callers ignore the returned value and read zoom_.zoomPercent next, so they rely on
// ComputeFitZoom updating its third argument in place.
int CZoomToolBar::FitZoom() { return ComputeFitZoom(zoom_.zoomView, host_.DisplayRect(), zoom_.zoomPercent); }

void CZoomToolBar::SelectMatchingEntry() {
  // setCurrentIndex emits no activated signal, so selecting the entry does not come back through
  // OnSelectionChanged. A zoom that is not in the list keeps its text in the box.
  const int index = combo_->findText(combo_->currentText(), Qt::MatchFixedString);
  if (index >= 0) combo_->setCurrentIndex(index);
}

void CZoomToolBar::ApplyZoomText() {
  const QString text = combo_->currentText();
  // Kept for the test at the end: the percentage may be the same while the fit flag has changed,
  // and that counts as a change too.
  const int oldZoom = zoom_.zoomPercent, oldFit = zoom_.zoomToFit;
  bool valid = true;
  if (!IsFitEntry(text)) {
    zoom_.zoomToFit = 0;
    const int value = ParseZoomText(text);
    valid = value != -1;
    if (valid) zoom_.zoomPercent = value;
  } else {
    zoom_.zoomToFit = 1;
    FitZoom();  // the combo shows the zoom that fits, never "0%"
  }
  ShowZoom(zoom_.zoomPercent);
  SelectMatchingEntry();
  if (valid && (zoom_.zoomPercent != oldZoom || zoom_.zoomToFit != oldFit)) ZoomChangedFromCombo();
}

void CZoomToolBar::ZoomChangedFromCombo() {
  // The pan goes first, as RepaintView paints at once and would otherwise show the old drag.
  host_.ResetPan();
  host_.RepaintView();
}

void CZoomToolBar::OnSelectionChanged(int index) {
  if (index < 0) {
    ApplyZoomText();
    return;
  }
  if (!IsFitEntry(combo_->itemText(index))) {
    zoom_.zoomToFit = 0;
    // For a percentage, storing it before ApplyZoomText means that method finds nothing changed
    // and leaves the repaint to the call at the end, so the view is painted once.
    if (const int value = ParseZoomText(combo_->itemText(index)); value != -1) zoom_.zoomPercent = value;
    ApplyZoomText();
  } else {
    zoom_.zoomToFit = 1;
    // The box keeps the fit entry for the moment; timerEvent computes the fit and puts its
    // percentage there after this signal has been handled.
    fitTimer_.start(1, this);
  }
  ZoomChangedFromCombo();
}

// Only the sign of steps counts, and the list need not be sorted. With 50, 100, 150 and 200 at a
// zoom of 120, up finds 150 and down finds 100. The fit entry reads as -1 and is left out.
void CZoomToolBar::StepZoom(int steps) {
  int chosen = -1;
  for (int index = 0; index < combo_->count(); ++index) {
    const QString entry = combo_->itemText(index);
    const int value = IsFitEntry(entry) ? -1 : ParseZoomText(entry);
    if (value == -1 || (steps > 0 ? value <= zoom_.zoomPercent : value >= zoom_.zoomPercent)) continue;
    const int best = chosen == -1 ? -1 : ParseZoomText(combo_->itemText(chosen));
    if (chosen == -1 || (steps > 0 ? value < best : value > best)) chosen = index;
  }
  if (chosen == -1) return;
  // Set first, because OnSelectionChanged goes on to read the combo's current text through
  // ApplyZoomText.
  combo_->setCurrentIndex(chosen);
  OnSelectionChanged(chosen);
}

void CZoomToolBar::ChooseFit() {
  const int index = combo_->findText(fitEntry_);
  combo_->setCurrentIndex(index);
  OnSelectionChanged(index);
}

void CZoomToolBar::ChooseZoom(int percent) {
  zoom_.zoomToFit = 0;
  zoom_.zoomPercent = percent;
  ShowZoom(percent);
  SelectMatchingEntry();
  ZoomChangedFromCombo();
}

void CZoomToolBar::OnComboFocusIn() {
  QLineEdit* edit = combo_->lineEdit();
  // OnComboFocusOut puts this setting back; in between, keys reach the box without an input method
  // composing them.
  inputMethodWasOn_ = edit->testAttribute(Qt::WA_InputMethodEnabled);
  edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  edit->selectAll();
}

void CZoomToolBar::OnComboFocusOut() {
  int value = ParseZoomText(combo_->currentText());
  // Rejected text counts as the zoom already in force, so the box is rewritten and nothing is
  // repainted.
  if (value == -1) {
    value = zoom_.zoomPercent;
    zoom_.zoomToFit = 0;
  }
  const bool changed = value != zoom_.zoomPercent;
  zoom_.zoomPercent = value;
  ShowZoom(value);
  combo_->lineEdit()->setAttribute(Qt::WA_InputMethodEnabled, inputMethodWasOn_);
  if (changed) host_.RepaintView();
}

// True tells eventFilter to swallow the key; false lets it go on to the combo and, if unused
// there, to its parents.
bool CZoomToolBar::HandleComboKey(QKeyEvent* key) {
  const bool control = key->modifiers() & Qt::ControlModifier;
  QLineEdit* edit = combo_->lineEdit();
  switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: ApplyZoomText(); return true;
    case Qt::Key_Escape:
      // The typed text goes; the key goes on to the window, which closes as from anywhere else.
      ShowZoom(zoom_.zoomPercent);
      SelectMatchingEntry();
      // The key still travels on, so the timer writes the text once more after it has been
      // handled.
      restoreTimer_.start(1, this);
      return false;
    case Qt::Key_C:
      if (!control) return false;
      edit->copy();
      return true;
    case Qt::Key_X:
      if (!control) return false;
      edit->cut();
      return true;
    case Qt::Key_V:
      // Pasted once here; the key itself must not paste a second time.
      if (!control) return false;
      edit->paste();
      return true;
    default: return false;
  }
}

bool CZoomToolBar::eventFilter(QObject* watched, QEvent* event) {
  // Without the wheel test, a turn of the wheel over the box could change the chosen entry.
  if (IsRightButton(event) || event->type() == QEvent::Wheel) return true;
  const bool combo = watched == combo_ || watched == combo_->lineEdit();
  if (!combo) return QToolBar::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::KeyPress:
      if (HandleComboKey(static_cast<QKeyEvent*>(event))) return true;
      break;
    case QEvent::ShortcutOverride: {
      // Escape and the clipboard keys belong to the combo, never to the window's shortcuts.
      auto* key = static_cast<QKeyEvent*>(event);
      // Accepting the override makes Qt send the key as an ordinary key press instead of
      // triggering a shortcut, so HandleComboKey gets it.
      if (key->key() == Qt::Key_Escape || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) event->accept();
      break;
    }
    case QEvent::FocusIn:
      // The line edit is watched too, but focus is handled for the combo alone, so once. The
      // drop-down list moves the focus with the popup reason, which is neither an entry nor an
      // exit.
      if (watched == combo_ && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) OnComboFocusIn();
      break;
    case QEvent::FocusOut:
      if (watched == combo_ && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) OnComboFocusOut();
      break;
    default: break;
  }
  return QToolBar::eventFilter(watched, event);
}

bool CZoomToolBar::event(QEvent* event) {
  if (IsRightButton(event)) {
    event->accept();
    return true;
  }
  return QToolBar::event(event);
}

void CZoomToolBar::timerEvent(QTimerEvent* event) {
  if (event->timerId() == fitTimer_.timerId()) {
    fitTimer_.stop();
    FitZoom();
    ShowZoom(zoom_.zoomPercent);
  } else if (event->timerId() == restoreTimer_.timerId()) {
    restoreTimer_.stop();
    ShowZoom(zoom_.zoomPercent);
  } else {
    QToolBar::timerEvent(event);
  }
}
