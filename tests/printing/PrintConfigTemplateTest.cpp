#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

#include <gtest/gtest.h>

namespace {

constexpr int kPrintDialogTemplate = 207;

// Runs `check` on the print dialog's form in each of the nine languages.
void ForEachLanguage(const std::function<void(const char* code, const ResourceLibrary&, QWidget& form)>& check) {
  for (const char* code : {"409", "407", "40C", "410", "40A", "411", "412", "804", "419"}) {
    const std::unique_ptr<ResourceLibrary> library = ResourceLibrary::Load(code);
    ASSERT_NE(library, nullptr) << code;
    std::unique_ptr<QWidget> form(CreateFromDialogTemplate(*library, kPrintDialogTemplate, nullptr));
    ASSERT_NE(form, nullptr) << code;
    form->ensurePolished();
    check(code, *library, *form);
  }
}

// Every caption of the print dialog fits its control in every language: none is cut off.
TEST(PrintConfigTemplate, NoCaptionIsClippedInAnyLanguage) {
  ForEachLanguage([](const char* code, const ResourceLibrary&, QWidget& form) {
    int captions = 0;
    for (QAbstractButton* button : form.findChildren<QAbstractButton*>()) {
      if (button->text().isEmpty()) continue;
      ++captions;
      EXPECT_LE(button->sizeHint().width(), button->width()) << code << " " << button->text().toStdString();
      EXPECT_LE(button->sizeHint().height(), button->height() + 2) << code << " " << button->text().toStdString();
    }
    for (QLabel* label : form.findChildren<QLabel*>()) {
      if (label->text().isEmpty()) continue;
      ++captions;
      EXPECT_LE(label->sizeHint().width(), label->width()) << code << " " << label->text().toStdString();
    }
    for (QGroupBox* group : form.findChildren<QGroupBox*>()) {
      ++captions;
      const int title = group->fontMetrics().horizontalAdvance(group->title()) + 2 * group->style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
      EXPECT_LE(title, group->width()) << code << " " << group->title().toStdString();
    }
    EXPECT_EQ(captions, 24) << code;
  });
}

// The status line under the controls holds each of its texts whole, in every language: a refused
// choice, one cropped picture by a long name, and several by their number.
TEST(PrintConfigTemplate, EveryStatusTextFitsTheStatusLine) {
  ForEachLanguage([](const char* code, const ResourceLibrary& library, QWidget& form) {
    auto* line = form.findChild<QLabel*>("printStatus");
    ASSERT_NE(line, nullptr) << code;
    for (const auto& [id, insert] : {std::pair<uint32_t, QString>{5450, "Premium Semigloss Photo Paper"},
                                     {5451, "DSC_20260714_153012.jpg"}, {5452, "120"}}) {
      line->setText(library.String(id).replace("%s", insert));
      EXPECT_FALSE(line->text().isEmpty()) << code << " " << id;
      EXPECT_LE(line->heightForWidth(line->width()), line->height()) << code << " " << id;
    }
  });
}

// The text under the page preview holds its longest form whole in every language: the picture's
// number, a large print's size and a low resolution with its warning.
TEST(PrintConfigTemplate, ThePreviewTextFitsUnderThePreview) {
  ForEachLanguage([](const char* code, const ResourceLibrary& library, QWidget& form) {
    auto* info = form.findChild<QLabel*>("previewInfo");
    ASSERT_NE(info, nullptr) << code;
    const auto format = [&](uint32_t id, QStringList inserts) {
      QString text = library.String(id);
      for (const QString& insert : inserts) text.replace(text.indexOf("%s"), 2, insert);
      return text;
    };
    info->setText(QStringList{format(5490, {"120", "120"}), format(5491, {"1117.6", "1625.6", "44.0", "64.0"}),
                              format(5493, {"149"})}
                      .join('\n'));
    EXPECT_FALSE(library.String(5494).isEmpty()) << code;
    EXPECT_LE(info->heightForWidth(info->width()), info->height()) << code;
  });
}

}  // namespace
