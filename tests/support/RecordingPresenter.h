#pragma once

#include "app/MessageBox.h"

#include <QStringList>

#include <functional>

// Keeps the texts of the message boxes the program would show, answering each with the
// test's answer (OK unless the test chooses another).
class RecordingPresenter : public MessageBoxPresenter {
 public:
  int Show(QWidget* owner, const QString& text, const QString&, unsigned) override {
    texts << text;
    if (onShow) onShow(owner);
    return answer;
  }
  QStringList texts;
  int answer = IDOK;
  // Sees each box's owner while the box would be up, so a test can check what is on screen then.
  std::function<void(QWidget* owner)> onShow;
};
