#pragma once

#include "app/MessageBox.h"

#include <QStringList>

// Keeps the texts of the message boxes the program would show, answering each with OK.
class RecordingPresenter : public MessageBoxPresenter {
 public:
  int Show(QWidget*, const QString& text, const QString&, unsigned) override {
    texts << text;
    return IDOK;
  }
  QStringList texts;
};
