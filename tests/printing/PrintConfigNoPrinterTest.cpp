/*
 * Runs the print dialog against a private print server started with a single printer model, and
 * expects IDCANCEL and exactly one message, text 5183.
 */
#include "printing/PrintConfigDlg.h"

#include "platform/resources/ResourceLibrary.h"
#include "tests/printing/VirtualPrinter.h"
#include "tests/support/RecordingPresenter.h"

#include <gtest/gtest.h>

namespace {

// Without this message the Print command would seem to do nothing at all.
TEST(PrintConfigDlgNoPrinter, NoSupportedPrinterSaysSoAndCloses) {
  SetCurrentResources(ResourceLibrary::Load("409"));
  vprinter::PrivateServer server({"brenlow-b24"});
  ASSERT_TRUE(server.Started());
  RecordingPresenter presenter;
  SetMessageBoxPresenter(&presenter);
  QString printer;
  CPrintConfigDlg dialog(printer);
  EXPECT_EQ(dialog.DoModal(nullptr), IDCANCEL);
  // The presenter is a local, so it is detached before the assertion below can leave the test.
  SetMessageBoxPresenter(nullptr);
  ASSERT_EQ(presenter.texts.size(), 1);
  EXPECT_EQ(presenter.texts[0], CurrentResources()->String(5183));
  SetCurrentResources(nullptr);
}

}  // namespace
