#pragma once

#include "platform/resources/ScaledBitmap.h"

#include <QPixmap>
#include <QPushButton>

// A picture push button: the picture follows the pointer, the press, the focus and the enabled
// state. The pictures are bitmaps of the resource library, with magenta as the transparent
// colour, drawn at the window's device-pixel ratio where the library holds them at 2x. Enter pressed on the button clicks it; the second click of a double click presses it
// again (the widget's default handling of a double click).
class CBitmapSwitch : public QPushButton {
  Q_OBJECT

 public:
  explicit CBitmapSwitch(QWidget* parent = nullptr);

  // The four pictures by resource number. They are also the pictures drawn by state while no
  // picture of ShowBitmap is loaded. False when the normal picture cannot be loaded.
  bool SetBitmaps(int normalId, int pressedId, int focusId, int disabledId);

  // Makes `id` the current picture; false (and no current picture) when the resource library
  // has no such bitmap. Does not repaint.
  bool ShowBitmap(int id);

  // A word the owning dialog keeps with the button.
  int StateWord() const { return stateWord_; }
  void SetStateWord(int word) { stateWord_ = word; }

  // 3 when the button was last drawn held down, else 0.
  int LastDrawState() const { return lastDrawState_; }
  // The button is drawn pushed in.
  bool IsShownPressed() const { return pressed_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  template <typename T>
  struct PerState {
    T normal, pressed, focus, disabled;
  };

  void ShowState(bool pressed, int pictureId);
  // The picture of a button nobody is pressing: normal, or disabled while it is disabled.
  int RestingPictureId() const;
  // The state picture of SetBitmaps, for drawing while ShowBitmap has loaded nothing.
  const ScaledBitmap& StatePicture() const;

  int lastDrawState_ = 0;
  int stateWord_ = 0;
  bool pressed_ = false;
  PerState<int> ids_{};
  PerState<ScaledBitmap> statePictures_;
  ScaledBitmap current_;
};
