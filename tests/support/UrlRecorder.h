#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Stands in for the desktop's handler of a URL scheme and keeps what it was asked to open.
// Installed for "file" while the object lives.
class UrlRecorder : public QObject {
  Q_OBJECT

 public:
  UrlRecorder();
  ~UrlRecorder() override;
  QList<QUrl> urls;

 public slots:
  void Open(const QUrl& url);
};
