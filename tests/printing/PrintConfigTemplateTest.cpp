/*
 * Builds the print dialog from its template in nine languages and compares the room each caption
 * needs with the size of its control. A fixed caption total then shows that the comparisons really
 * took place.
 */
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QStyle>
#include <QWidget>

#include <memory>

#include <gtest/gtest.h>

namespace {

constexpr int kPrintDialogTemplate = 207;

// Every caption of the print dialog fits its control in every language: none is cut off.
TEST(PrintConfigTemplate, NoCaptionIsClippedInAnyLanguage) {
  for (const char* code : {"409", "407", "40C", "410", "40A", "411", "412", "804", "419"}) {
    const std::unique_ptr<ResourceLibrary> library = ResourceLibrary::Load(code);
    ASSERT_NE(library, nullptr) << code;
    std::unique_ptr<QWidget> form(CreateFromDialogTemplate(*library, kPrintDialogTemplate, nullptr));
    ASSERT_NE(form, nullptr) << code;
    form->ensurePolished();
    int captions = 0;
    for (QAbstractButton* button : form->findChildren<QAbstractButton*>()) {
      if (button->text().isEmpty()) continue;
      ++captions;
      EXPECT_LE(button->sizeHint().width(), button->width()) << code << " " << button->text().toStdString();
      // Two pixels of slack in height: a button 20 high passes with a hint of 22 and fails with
      // 23.
      EXPECT_LE(button->sizeHint().height(), button->height() + 2) << code << " " << button->text().toStdString();
    }
    for (QLabel* label : form->findChildren<QLabel*>()) {
      if (label->text().isEmpty()) continue;
      ++captions;
      EXPECT_LE(label->sizeHint().width(), label->width()) << code << " " << label->text().toStdString();
    }
    for (QGroupBox* group : form->findChildren<QGroupBox*>()) {
      ++captions;
      // The title's width comes from the font, with the layout's left margin counted once for each
      // side.
      const int title = group->fontMetrics().horizontalAdvance(group->title()) + 2 * group->style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
      EXPECT_LE(title, group->width()) << code << " " << group->title().toStdString();
    }
    // Empty buttons and labels are skipped above, so a language that lost its texts would pass
    // without this count; group boxes count even when untitled.
    EXPECT_EQ(captions, 22) << code;
  }
}

}  // namespace
