#pragma once

#include <QObject>
#include <QString>

#include <memory>

class InstanceMessageReader;
class QLocalServer;
class QLocalSocket;

// One running instance per user and program name. The first instance holds a lock file and
// listens on a local socket of the same name; a later start finds the lock taken, asks the
// first one to bring its main window to the front (handing over the file it was started with,
// if any, and the desktop's activation token for the window), and ends.
class SingleInstance : public QObject {
  Q_OBJECT
 public:
  enum class Outcome {
    First,        // this process runs the program
    Activated,    // another instance runs and was asked to show itself (and take the file)
    Failed,       // another instance holds the lock but did not answer
    Unavailable,  // no private folder, lock or socket: there is no instance control at all
  };

  // `name` is the executable's base name; the lock and socket live in the user's runtime
  // folder: $XDG_RUNTIME_DIR, else a folder under the temporary folder, else one under the
  // user's cache folder, each only when it is a real folder of this user's with mode 0700
  // (created so when missing).
  explicit SingleInstance(const QString& name);
  ~SingleInstance() override;

  // `fileToHandOver`, an absolute path or "", goes to the running instance when there is one.
  Outcome Acquire(const QString& fileToHandOver = {});

 signals:
  // Emitted in the first instance when a later start asks it to show its window, with the
  // activation token the desktop gave that start (empty when none).
  void activationRequested(const QByteArray& activationToken);
  // Emitted in the first instance when a later start hands over the file it was started with;
  // nothing about the file has been checked.
  void fileHandedOver(const QString& path, const QByteArray& activationToken);

 private:
  QString LockPath() const;
  QString SocketName() const;
  enum class Lock { Held, Taken, Unusable };
  Lock TryLock();
  bool ListenForLaterStarts();
  void TakeMessage(QLocalSocket* peer, InstanceMessageReader& reader);
  bool AskFirstInstance(const QString& fileToHandOver) const;

  QString name_;
  QString folder_;
  int lockFd_ = -1;
  std::unique_ptr<QLocalServer> server_;
};
