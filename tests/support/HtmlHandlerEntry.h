#pragma once

#include <QString>

// A desktop entry for web pages, as a desktop with a browser installed has one; its program is
// the argument recorder (tests/support/ArgvRecorder.c), never a browser.

namespace testenv {

// Writes the entry into `dataDir`/applications, with the MIME index the desktop's packaging
// keeps beside it.
void WriteHtmlHandlerEntry(const QString& dataDir);

}  // namespace testenv

// The entry in this test process's own data folder ($XDG_DATA_HOME) while the object lives, so
// the desktop has a program for web pages. It waits until the desktop has taken it in.
class HtmlHandlerInstalled {
 public:
  HtmlHandlerInstalled();
  ~HtmlHandlerInstalled();
  HtmlHandlerInstalled(const HtmlHandlerInstalled&) = delete;
  HtmlHandlerInstalled& operator=(const HtmlHandlerInstalled&) = delete;

  // Whether the desktop reported the entry in time.
  bool Seen() const { return seen_; }

 private:
  bool seen_ = false;
};
