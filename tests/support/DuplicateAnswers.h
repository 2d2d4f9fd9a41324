#pragma once

#include "platform/resources/ResourceWidgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>

// Answers each duplicate question that comes up with the next button of the queue, and keeps
// the questions' texts.
class DuplicateAnswers {
 public:
  explicit DuplicateAnswers(std::deque<int> buttons) : buttons_(std::move(buttons)) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { AnswerIfAsked(); });
    timer_.start();
  }
  QStringList questions;

 private:
  void AnswerIfAsked() {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dialog || !dialog->isVisible()) return;
    const auto* text = qobject_cast<QLabel*>(FindControl(dialog, 2500));
    questions << (text ? text->text() : QString());
    if (buttons_.empty()) {
      dialog->reject();
      return;
    }
    auto* button = qobject_cast<QAbstractButton*>(FindControl(dialog, buttons_.front()));
    buttons_.pop_front();
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
  }
  std::deque<int> buttons_;
  QTimer timer_;
};
