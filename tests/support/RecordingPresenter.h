#pragma once

#include "app/MessageBox.h"

#include <QStringList>

// Keeps the texts of the message boxes the program would show, answering each with the
// test's answer (OK unless the test chooses another).
class RecordingPresenter : public MessageBoxPresenter {
 public:
  int Show(QWidget*, const QString& text, const QString&, unsigned) override {
    texts << text;
    return answer;
  }
  QStringList texts;
  int answer = IDOK;
};
