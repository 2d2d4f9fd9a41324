#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// What the program logs while one of these lives, as "category: message": warnings and worse,
// or from `lowest` up (a category's debug lines also need QT_LOGGING_RULES or filter rules).
class LogRecorder {
 public:
  explicit LogRecorder(QtMsgType lowest = QtWarningMsg) : previous_(qInstallMessageHandler(&Collect)) {
    Lines().clear();
    Lowest() = lowest;
  }
  ~LogRecorder() { qInstallMessageHandler(previous_); }
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  static QStringList Messages() { return Lines(); }
  // The lines of one category, such as "pictavo.app".
  static QStringList Of(const QString& category) {
    return Lines().filter(QRegularExpression("^" + QRegularExpression::escape(category) + ": "));
  }

 private:
  static QStringList& Lines() {
    static QStringList lines;
    return lines;
  }
  static QtMsgType& Lowest() {
    static QtMsgType lowest = QtWarningMsg;
    return lowest;
  }
  // Qt's message types are not ordered by severity: QtInfoMsg comes after QtFatalMsg.
  static int Severity(QtMsgType type) {
    switch (type) {
      case QtDebugMsg: return 0;
      case QtInfoMsg: return 1;
      case QtWarningMsg: return 2;
      case QtCriticalMsg: return 3;
      case QtFatalMsg: return 4;
    }
    return 2;
  }
  static void Collect(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (Severity(type) < Severity(Lowest())) return;
    Lines() << QString::fromUtf8(context.category ? context.category : "default") + ": " + message;
  }
  QtMessageHandler previous_;
};
