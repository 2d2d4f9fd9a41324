/*
 * Checks that a form in which one widget has two layouts is turned down, first by
 * EachWidgetHasAtMostOneLayout on the XML alone and then by CreateFromForm, which builds no widget
 * from it.
 */
#include "platform/resources/FormLayouts.h"
#include "platform/resources/ResourceWidgets.h"

#include <QWidget>

#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace {

// Wraps the body in a form whose root is a plain widget, so a layout placed directly in the body
// belongs to that root.
QByteArray Form(const char* body) {
  return QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?><ui version="4.0"><widget class="QWidget" name="form">)") +
         body + "</widget></ui>";
}

constexpr const char* kOneLayout =
    R"(<layout class="QGridLayout" name="a"><item row="0" column="0"><widget class="QPushButton" name="id_1"/></item></layout>)";

TEST(FormLayouts, AWidgetWithTwoLayoutsIsRefusedAndOthersPass) {
  // The limit applies to each widget separately, not to the form: two layouts side by side in the
  // root or in inner are refused, while one in each of them passes.
  const struct {
    QByteArray form;
    bool accepted;
  } cases[] = {
      {Form(kOneLayout), true},
      {Form(""), true},
      {Form((std::string(kOneLayout) + kOneLayout).c_str()), false},
      // A layout inside another layout's item, and layouts of two different widgets.
      {Form(R"(<layout class="QVBoxLayout" name="a"><item><layout class="QHBoxLayout" name="b"/></item></layout>)"), true},
      {Form((std::string(R"(<widget class="QWidget" name="inner">)") + kOneLayout + "</widget>" + kOneLayout).c_str()),
       true},
      {Form((std::string(R"(<widget class="QWidget" name="inner">)") + kOneLayout + kOneLayout + "</widget>").c_str()),
       false},
      {QByteArray("<ui><widget"), true},  // not well-formed: the loader refuses it itself
  };
  for (const auto& each : cases) EXPECT_EQ(EachWidgetHasAtMostOneLayout(each.form), each.accepted) << each.form.constData();
}

TEST(FormLayouts, TheLoaderMakesNoWidgetOfAFormItWouldLeakALayoutFrom) {
  EXPECT_EQ(CreateFromForm(Form((std::string(kOneLayout) + kOneLayout).c_str()), nullptr), nullptr);
  // There is no parent to delete the widget, so the test owns it.
  std::unique_ptr<QWidget> widget(CreateFromForm(Form(kOneLayout), nullptr));
  ASSERT_NE(widget, nullptr);
  // The number 1 finds the button named id_1.
  EXPECT_NE(FindControl(widget.get(), 1), nullptr);
}

}  // namespace
