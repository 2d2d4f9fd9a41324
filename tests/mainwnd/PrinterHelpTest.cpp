/*
 * Checks when the printer help and web information commands are offered and which files they open.
 * Each test names a queue, refreshes the command states and compares the file names of the
 * recorded URLs. The general help command stays available whatever the printer.
 */
#include "tests/support/MainFrameFixture.h"

#include "app/HelpFile.h"
#include "mainwnd/CommandIds.h"
#include "tests/printing/VirtualPrinter.h"
#include "tests/support/HtmlHandlerEntry.h"
#include "tests/support/UrlRecorder.h"

#include <QFileInfo>
#include <QUrl>

namespace {

// The help and web-information commands with the virtual printer's queues.
class PrinterHelpTest : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    ASSERT_TRUE(htmlHandler_.Seen());
    qputenv("LC_ALL", "fr_FR.UTF-8");
  }
  void TearDown() override {
    // Removes the variable so that later tests in the same process do not run under the French
    // locale.
    qunsetenv("LC_ALL");
    MainFrameTest::TearDown();
  }

  void UsePrinter(const QString& queue) {
    app_->m_strPrinterName = queue;
    // The command states are worked out again here, so the new queue counts before a test looks at
    // them.
    frame_->UpdateCommandStates(true);
  }

  QStringList OpenedFiles() {
    QStringList names;
    // Keeps only the file name, so the checks do not depend on the folder the pages lie in.
    for (const QUrl& url : recorder_.urls) names << QFileInfo(url.toLocalFile()).fileName();
    return names;
  }

  HtmlHandlerInstalled htmlHandler_;
  UrlRecorder recorder_;
};

TEST_F(PrinterHelpTest, APrinterWithTheNewerDriverOffersItsPageInTheCurrentLanguage) {
  UsePrinter(vprinter::kPx4400);
  EXPECT_TRUE(frame_->IsCommandEnabled(cmd::kPrinterWebInfo));
  EXPECT_TRUE(frame_->IsCommandEnabled(cmd::kPrinterHelp));
  Choose(cmd::kPrinterWebInfo);
  EXPECT_EQ(OpenedFiles(), QStringList{"PX-4400.40C.html"});

  // The recorder keeps adding URLs, so the page opened above is cleared before the next
  // comparison.
  recorder_.urls.clear();
  app_->SetHelpFilePath(HelpFilePathFor("40C"));
  Choose(cmd::kPrinterHelp);
  Choose(cmd::kHelp);
  // Both commands open the same help file, hence the name twice.
  EXPECT_EQ(OpenedFiles(), QStringList({"Vardeno40C.html", "Vardeno40C.html"}));
}

TEST_F(PrinterHelpTest, AnOlderDriverOrAnUnknownPrinterOffersNeither) {
  // Tries a known queue with an older driver and a queue that does not exist; both must give the
  // same result.
  for (const QString& queue : {vprinter::kPx2400, QString("No such printer")}) {
    UsePrinter(queue);
    EXPECT_FALSE(frame_->IsCommandEnabled(cmd::kPrinterWebInfo)) << queue.toStdString();
    EXPECT_FALSE(frame_->IsCommandEnabled(cmd::kPrinterHelp)) << queue.toStdString();
    EXPECT_TRUE(frame_->IsCommandEnabled(cmd::kHelp));
  }
  app_->SetHelpFilePath(HelpFilePathFor("409"));
  Choose(cmd::kHelp);
  EXPECT_EQ(OpenedFiles(), QStringList{"Vardeno409.html"});
}

}  // namespace
