#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// One running instance per user and program name. The first instance holds a lock file and
// listens on a local socket of the same name; a later start finds the lock taken, asks the
// first one to bring its main window to the front, and ends.
class SingleInstance : public QObject {
  Q_OBJECT
 public:
  enum class Outcome {
    First,        // this process runs the program
    Activated,    // another instance runs and was asked to show itself
    Failed,       // another instance holds the lock but did not answer
    Unavailable,  // no private folder, lock or socket: there is no instance control at all
  };

  // `name` is the executable's base name; the lock and socket live in the user's runtime
  // folder: $XDG_RUNTIME_DIR, else a folder under the temporary folder, else one under the
  // user's cache folder, each only when it is a real folder of this user's with mode 0700
  // (created so when missing).
  explicit SingleInstance(const QString& name);
  ~SingleInstance() override;

  Outcome Acquire();

 signals:
  // Emitted in the first instance when a later start asks it to show its window.
  void activationRequested();

 private:
  QString LockPath() const;
  QString SocketName() const;
  enum class Lock { Held, Taken, Unusable };
  Lock TryLock();
  bool ListenForActivation();
  bool AskFirstInstance() const;

  QString name_;
  QString folder_;
  int lockFd_ = -1;
  std::unique_ptr<QLocalServer> server_;
};
