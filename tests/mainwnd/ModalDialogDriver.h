#pragma once

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <deque>
#include <functional>

// Acts on the modal dialogs of one form as they come up, one action per dialog in order; a
// dialog that comes up after the last action is rejected. An action runs once per dialog even
// when it opens nested windows of its own.
class ModalDialogDriver {
 public:
  using Action = std::function<void(QDialog&)>;
  ModalDialogDriver(QString formName, std::deque<Action> actions)
      : formName_(std::move(formName)), actions_(std::move(actions)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { ActIfShown(); });
    timer_.start();
  }
  int dialogsSeen = 0;

 private:
  // A form by its object name, a toolkit dialog by its class.
  bool IsForm(const QDialog& dialog) const {
    return dialog.objectName() == formName_ || formName_ == dialog.metaObject()->className();
  }
  void ActIfShown() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible() || !IsForm(*dialog) || dialog == current_) return;
    current_ = dialog;
    ++dialogsSeen;
    if (actions_.empty()) {
      dialog->reject();
      return;
    }
    const Action action = std::move(actions_.front());
    actions_.pop_front();
    action(*dialog);
  }
  QString formName_;
  std::deque<Action> actions_;
  QPointer<QDialog> current_;
  QTimer timer_;
};
