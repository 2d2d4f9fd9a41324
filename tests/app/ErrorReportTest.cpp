/*
 * Checks how error numbers turn into message boxes: the string, caption, buttons and icon each one
 * gets, the value handed back and what is logged. The fixture loads the string resources and
 * installs a presenter that records boxes instead of opening them, so a reported error ends as an
 * entry in a vector the test reads back. One test takes the presenter out again and drives a real
 * Qt box.
 */
#include "app/ErrorReport.h"

#include "app/MessageBox.h"
#include "app/ResString.h"
#include "platform/resources/ResourceLibrary.h"
#include "tests/support/LogRecorder.h"
#include "tests/support/WindowDriver.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Shown {
  QString text;
  QString caption;
  unsigned type;
};

class RecordingPresenter : public MessageBoxPresenter {
 public:
  // Answers IDOK at once, so no test waits for a click. The parent widget is dropped here, which
  // is why the test about box ownership needs the real box.
  int Show(QWidget*, const QString& text, const QString& caption, unsigned type) override {
    shown.push_back({text, caption, type});
    return IDOK;
  }
  std::vector<Shown> shown;
};

class ErrorReportTest : public ::testing::Test {
 protected:
  // A fatal assertion here makes GoogleTest skip the test body, so no test runs without its
  // strings.
  void SetUp() override {
    SetCurrentResources(ResourceLibrary::Load("409"));
    ASSERT_NE(CurrentResources(), nullptr);
    SetMessageBoxPresenter(&presenter);
  }
  // The presenter is a member of the fixture and dies with it, so the pointer registered in SetUp
  // has to be withdrawn first.
  void TearDown() override {
    SetMessageBoxPresenter(nullptr);
    SetCurrentResources(nullptr);
  }
  RecordingPresenter presenter;
};

TEST_F(ErrorReportTest, DetailFillsThePlaceholderUnderTheApplicationTitle) {
  const LogRecorder log;
  EXPECT_EQ(ReportError(ErrorCode(1), "002"), IDOK);
  // The log says what the box said, with the number.
  EXPECT_EQ(LogRecorder::Of("pictavo.app"), QStringList{"pictavo.app: error 1: " + FormatResText(LoadResString(5013), {"002"})});
  ASSERT_EQ(presenter.shown.size(), 1u);
  EXPECT_EQ(presenter.shown[0].text, FormatResText(LoadResString(5013), {"002"}));
  EXPECT_TRUE(presenter.shown[0].text.contains("002"));
  // Needed beside the comparison above: both sides there come from FormatResText, so a placeholder
  // it left in place would go unnoticed.
  EXPECT_FALSE(presenter.shown[0].text.contains("%s"));
  EXPECT_EQ(presenter.shown[0].caption, "Pictavo");
  EXPECT_EQ(presenter.shown[0].type, unsigned(MB_OK | MB_ICONHAND));
}

// A question is no failure: it stays out of the warnings.
TEST_F(ErrorReportTest, QuestionsAreNotLoggedAsFailures) {
  const LogRecorder log;
  ReportError(ErrorCode(17));
  EXPECT_EQ(presenter.shown.size(), 1u);
  EXPECT_TRUE(LogRecorder::Of("pictavo.app").isEmpty()) << LogRecorder::Messages().join('\n').toStdString();
}

TEST_F(ErrorReportTest, NumbersOutsideTheTableShowNothing) {
  // The table below has no row 2, so no box appears and the result is 0, which is no button's
  // value.
  EXPECT_EQ(ReportError(ErrorCode(2)), 0);
  EXPECT_EQ(ReportError(2), 0);  // the number lives in the upper half
  EXPECT_TRUE(presenter.shown.empty());
}

TEST_F(ErrorReportTest, EveryRowShowsItsStringButtonsAndIcon) {
  struct Row {
    uint16_t number;
    uint32_t string;
    unsigned type;
  };
  const Row rows[] = {
      {1, 5013, MB_OK | MB_ICONHAND},        {4, 5014, MB_OK | MB_ICONHAND},
      {5, 5015, MB_OK | MB_ICONEXCLAMATION}, {6, 5016, MB_OK | MB_ICONHAND},
      {10, 5020, MB_OK | MB_ICONHAND},       {11, 5021, MB_OK | MB_ICONHAND},
      {3, 5043, MB_OK | MB_ICONEXCLAMATION}, {16, 5183, MB_OK | MB_ICONHAND},
      {22, 5192, MB_OK | MB_ICONEXCLAMATION}, {9, 5019, MB_OKCANCEL | MB_ICONEXCLAMATION},
      {18, 5191, MB_YESNO | MB_ICONEXCLAMATION}, {17, 5185, MB_YESNO | MB_ICONEXCLAMATION},
      {12, 5001, MB_OK | MB_ICONEXCLAMATION}, {23, 5195, MB_OK | MB_ICONEXCLAMATION},
      {7, 5017, MB_OK | MB_ICONEXCLAMATION}, {8, 5018, MB_OK | MB_ICONEXCLAMATION},
      {13, 5000, MB_OK | MB_ICONEXCLAMATION}, {14, 5044, MB_OK | MB_ICONEXCLAMATION},
      {15, 5176, MB_OK | MB_ICONEXCLAMATION}, {19, 5189, MB_OK | MB_ICONHAND},
      {20, 5186, MB_OK | MB_ICONHAND},       {21, 5187, MB_OK | MB_ICONHAND},
      {24, 5045, MB_OK | MB_ICONEXCLAMATION}, {25, 5230, MB_OK | MB_ICONEXCLAMATION},
      {26, 5233, MB_OK | MB_ICONEXCLAMATION}, {27, 5234, MB_OK | MB_ICONEXCLAMATION},
      {28, 5235, MB_OK | MB_ICONHAND},
  };
  for (const Row& row : rows) {
    // The presenter keeps adding to its vector, so without this the size check would fail from the
    // second row on.
    presenter.shown.clear();
    ReportError(ErrorCode(row.number));
    ASSERT_EQ(presenter.shown.size(), 1u) << row.number;
    // With no detail given, a placeholder becomes empty text and does not stay as "%s".
    EXPECT_EQ(presenter.shown[0].text, FormatResText(LoadResString(row.string), {})) << row.number;
    EXPECT_FALSE(presenter.shown[0].text.contains("%s")) << row.number;
    EXPECT_FALSE(presenter.shown[0].text.isEmpty()) << row.number;
    EXPECT_EQ(presenter.shown[0].type, row.type) << row.number;
  }
}

TEST_F(ErrorReportTest, TwoDetailsFillTwoPlacesAndDetailsAreNeverFormatDirectives) {
  // "%s" and "%d" both take the next detail as text, and "%%" becomes a single percent sign.
  EXPECT_EQ(FormatResText("a %s b %d c %% d", {"1", "2"}), "a 1 b 2 c % d");
  // The inserted "%s%d" is not scanned again, and the second place, left without a detail, becomes
  // empty.
  EXPECT_EQ(FormatResText("%s and %s", {"%s%d"}), "%s%d and ");
  EXPECT_EQ(FormatResText("100%", {}), "100%");
}

// Over a window kept on top (a progress window), the real box belongs to that window and is
// kept on top as well, so it never opens under it.
TEST_F(ErrorReportTest, TheRealBoxOverAWindowKeptOnTopIsThatWindowsAndKeptOnTopToo) {
  SetMessageBoxPresenter(nullptr);
  QWidget progress(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
  progress.show();
  QWidget* parent = nullptr;
  bool keptOnTop = false;
  QString text;
  // Has to exist before the report, because that call returns only after the box is closed.
  WindowDriver box([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
                   {[&](QWidget& shown) {
                     auto& message = static_cast<QMessageBox&>(shown);
                     parent = message.parentWidget();
                     keptOnTop = message.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
                     text = message.text();
                     // The click comes last: it ends the box, so everything to be checked is
                     // copied out before it.
                     message.button(QMessageBox::Ok)->click();
                   }});
  EXPECT_EQ(ReportErrorOver(&progress, ErrorCode(25), "Viewer", "a.jpg (gone)"), IDOK);
  EXPECT_EQ(box.windowsSeen, 1);
  EXPECT_EQ(parent, &progress);
  EXPECT_TRUE(keptOnTop);
  EXPECT_EQ(text, FormatResText(LoadResString(5230), {"Viewer", "a.jpg (gone)"}));
}

TEST_F(ErrorReportTest, MissingResourceLibraryGetsThePlainEnglishBox) {
  // With no resources set there is no string table to read, so the expected text is a literal.
  SetCurrentResources(nullptr);
  ReportMissingResourceLibrary();
  ASSERT_EQ(presenter.shown.size(), 1u);
  EXPECT_EQ(presenter.shown[0].text, "ResourceDLL not found.");
  EXPECT_EQ(presenter.shown[0].caption, "Pictavo");
  EXPECT_EQ(presenter.shown[0].type, unsigned(MB_OK | MB_ICONHAND));
}

}  // namespace
