/*
 * Draws a push button as a bitmap that changes with pointer, press, focus and enabled state. The
 * event handlers pass a picture number and a pushed-in flag to ShowState, which loads that picture
 * into current_ without repainting. paintEvent then draws current_, or the state picture kept by
 * SetBitmaps when current_ is null, or the ordinary button label when both are null. The mouse
 * handlers run the QPushButton handling first, so a click has had its effect before the picture is
 * chosen.
 */
#include "mainwnd/BitmapSwitch.h"

#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ScaledBitmap.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
ScaledBitmap LoadPicture(int id) {
  const ResourceLibrary* library = CurrentResources();
  return library && id != 0 ? ScaledBitmap::LoadMasked(*library, id) : ScaledBitmap();
}
}  // namespace

CBitmapSwitch::CBitmapSwitch(QWidget* parent) : QPushButton(parent) {
  // The picture follows the pointer over the button, not only while a button is held.
  setMouseTracking(true);
}

bool CBitmapSwitch::SetBitmaps(int normalId, int pressedId, int focusId, int disabledId) {
  // A picture already in current_ stays in front of the new set until the next state change loads
  // one by these numbers.
  ids_ = {normalId, pressedId, focusId, disabledId};
  statePictures_ = {LoadPicture(normalId), LoadPicture(pressedId), LoadPicture(focusId),
                    LoadPicture(disabledId)};
  update();
  return !statePictures_.normal.isNull();
}

bool CBitmapSwitch::ShowBitmap(int id) {
  // A failed load clears the former picture too, which lets paintEvent fall back to StatePicture.
  current_ = LoadPicture(id);
  return !current_.isNull();
}

void CBitmapSwitch::ShowState(bool pressed, int pictureId) {
  pressed_ = pressed;
  ShowBitmap(pictureId);
}

int CBitmapSwitch::RestingPictureId() const { return isEnabled() ? ids_.normal : ids_.disabled; }

const ScaledBitmap& CBitmapSwitch::StatePicture() const {
  if (isDown() && !statePictures_.pressed.isNull()) return statePictures_.pressed;
  if (hasFocus() && !statePictures_.focus.isNull()) return statePictures_.focus;
  if (!isEnabled() && !statePictures_.disabled.isNull()) return statePictures_.disabled;
  return statePictures_.normal;
}

void CBitmapSwitch::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  // The style option takes these flags from isDown(); pressed_ replaces them so that the frame
  // matches the picture, for example sunken while the pointer only hovers.
  option.state &= ~(QStyle::State_Sunken | QStyle::State_Raised);
  option.state |= pressed_ ? QStyle::State_Sunken : QStyle::State_Raised;
  painter.drawPrimitive(QStyle::PE_PanelButtonCommand, option);
  const ScaledBitmap& picture = current_.isNull() ? StatePicture() : current_;
  if (!picture.isNull()) {
    painter.drawPixmap(0, 0, picture.ForRatio(devicePixelRatioF()));
  } else {
    painter.drawControl(QStyle::CE_PushButtonLabel, option);
  }
  // Follows isDown(), not pressed_: hovering draws a sunken frame yet leaves 0 here.
  lastDrawState_ = isDown() ? 3 : 0;
}

void CBitmapSwitch::focusInEvent(QFocusEvent* event) {
  ShowState(false, ids_.focus);
  QPushButton::focusInEvent(event);
}

void CBitmapSwitch::focusOutEvent(QFocusEvent* event) {
  ShowState(false, RestingPictureId());
  QPushButton::focusOutEvent(event);
}

void CBitmapSwitch::mousePressEvent(QMouseEvent* event) {
  QPushButton::mousePressEvent(event);
  if (event->button() == Qt::LeftButton) ShowState(true, ids_.pressed);
}

void CBitmapSwitch::mouseReleaseEvent(QMouseEvent* event) {
  QPushButton::mouseReleaseEvent(event);
  if (event->button() != Qt::LeftButton) return;
  // The click may have disabled the button; the picture then says so.
  ShowState(false, RestingPictureId());
  repaint();
}

void CBitmapSwitch::mouseMoveEvent(QMouseEvent* event) {
  QPushButton::mouseMoveEvent(event);
  const bool inside = rect().contains(event->position().toPoint());
  // While a mouse button is held, moves arrive from outside the widget too, so a drag off it shows
  // the focus picture and a drag back the pressed one.
  ShowState(inside, inside ? ids_.pressed : ids_.focus);
  repaint();
}

void CBitmapSwitch::leaveEvent(QEvent* event) {
  QPushButton::leaveEvent(event);
  ShowState(false, ids_.focus);
  repaint();
}

void CBitmapSwitch::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    click();
    event->accept();
    return;
  }
  QPushButton::keyPressEvent(event);
}

void CBitmapSwitch::changeEvent(QEvent* event) {
  QPushButton::changeEvent(event);
  if (event->type() != QEvent::EnabledChange) return;
  ShowState(false, RestingPictureId());
  repaint();
}
