#pragma once

#include "platform/resources/ResourceWidgets.h"
#include "tests/support/WindowDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>

// Answers each duplicate question that comes up with the next button of the queue, rejects the
// ones after the last, and keeps the questions' texts.
class DuplicateAnswers {
 public:
  explicit DuplicateAnswers(std::deque<int> buttons)
      : buttons_(std::move(buttons)),
        driver_([] { return qobject_cast<QDialog*>(QApplication::activeModalWidget()); }, {},
                [this](QWidget& question) { Answer(question); }) {}
  QStringList questions;

 private:
  void Answer(QWidget& question) {
    const auto* text = qobject_cast<QLabel*>(FindControl(&question, 2500));
    questions << (text ? text->text() : QString());
    if (buttons_.empty()) {
      WindowDriver::TurnDown(question);
      return;
    }
    auto* button = qobject_cast<QAbstractButton*>(FindControl(&question, buttons_.front()));
    buttons_.pop_front();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  std::deque<int> buttons_;
  WindowDriver driver_;
};
