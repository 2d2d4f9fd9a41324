#pragma once

#include <QString>
#include <QRegularExpression>
#include <QStringList>
#include <QtGlobal>

// The warnings the program logs while one of these lives, as "category: message".
class WarningLog {
 public:
  WarningLog() : previous_(qInstallMessageHandler(&Collect)) { Lines().clear(); }
  ~WarningLog() { qInstallMessageHandler(previous_); }
  WarningLog(const WarningLog&) = delete;
  WarningLog& operator=(const WarningLog&) = delete;

  static QStringList Messages() { return Lines(); }
  // The lines of one category, such as "pictavo.app".
  static QStringList Of(const QString& category) { return Lines().filter(QRegularExpression("^" + QRegularExpression::escape(category) + ": ")); }

 private:
  static QStringList& Lines() {
    static QStringList lines;
    return lines;
  }
  static void Collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type >= QtWarningMsg) Lines() << QString::fromUtf8(context.category ? context.category : "default") + ": " + message;
  }
  QtMessageHandler previous_;
};
