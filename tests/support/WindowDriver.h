#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>
#include <utility>

// Acts on the windows `find` names as they come up, one action per window in order, and on any
// window after the last with `afterwards`, which by default turns it down (a dialog rejected, any
// other closed). It polls, so it also acts from inside the event loop a modal dialog or popup
// menu runs. An action runs once per window even when it opens nested windows of its own.
class WindowDriver {
 public:
  using Find = std::function<QWidget*()>;
  using Action = std::function<void(QWidget&)>;
  WindowDriver(Find find, std::deque<Action> actions, Action afterwards = TurnDown)
      : find_(std::move(find)), actions_(std::move(actions)), afterwards_(std::move(afterwards)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { ActIfShown(); });
    timer_.start();
  }
  int windowsSeen = 0;

  static void TurnDown(QWidget& window) {
    if (auto* dialog = qobject_cast<QDialog*>(&window)) {
      dialog->reject();
    } else {
      window.close();
    }
  }

 private:
  void ActIfShown() {
    QWidget* window = find_();
    if (!window || !window->isVisible() || window == current_) return;
    current_ = window;
    ++windowsSeen;
    if (actions_.empty()) {
      afterwards_(*window);
      return;
    }
    const Action action = std::move(actions_.front());
    actions_.pop_front();
    action(*window);
  }
  Find find_;
  std::deque<Action> actions_;
  Action afterwards_;
  QPointer<QWidget> current_;
  QTimer timer_;
};

// The active modal dialog when it is of the form: a form by its object name, a toolkit dialog
// by its class.
inline QDialog* ActiveModalForm(const QString& formName) {
  auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  if (!dialog) return nullptr;
  return dialog->objectName() == formName || formName == dialog->metaObject()->className() ? dialog : nullptr;
}

// Acts on the modal dialogs of one form as they come up; a dialog that comes up after the last
// action is rejected.
class ModalDialogDriver : public WindowDriver {
 public:
  using Action = std::function<void(QDialog&)>;
  ModalDialogDriver(const QString& formName, std::deque<Action> actions)
      : WindowDriver([formName] { return ActiveModalForm(formName); }, ForWindows(std::move(actions))) {}

 private:
  static std::deque<WindowDriver::Action> ForWindows(std::deque<Action> actions) {
    std::deque<WindowDriver::Action> forWindows;
    for (Action& action : actions)
      forWindows.push_back([action = std::move(action)](QWidget& window) { action(static_cast<QDialog&>(window)); });
    return forWindows;
  }
};
