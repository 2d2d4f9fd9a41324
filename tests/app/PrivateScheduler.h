#pragma once

// A private scheduler (the virtual printer's cupsd) with the queues a test asks for, which this
// process's libcups uses until the scheduler stops with the test.

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cups/cups.h>

class PrivateScheduler {
 public:
  explicit PrivateScheduler(const QStringList& ppdNames) : folder_(dir_.path()) {
    started_ = Run(QStringList{"start", folder_} + ppdNames);
    if (started_) cupsSetServer(Socket().toUtf8().constData());
  }
  ~PrivateScheduler() {
    if (started_) Run({"stop", folder_});
    cupsSetServer(nullptr);
  }
  PrivateScheduler(const PrivateScheduler&) = delete;
  PrivateScheduler& operator=(const PrivateScheduler&) = delete;

  bool Started() const { return started_; }
  // The value of CUPS_SERVER that reaches it.
  QString Socket() const { return folder_ + "/cups.sock"; }

 private:
  static bool Run(const QStringList& arguments) {
    QProcess tool;
    tool.start(PICTAVO_VIRTUAL_PRINTER, arguments);
    return tool.waitForFinished(60000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
  }
  QTemporaryDir dir_{QDir::tempPath() + "/pictavo-cups-XXXXXX"};
  QString folder_;
  bool started_ = false;
};
