#include "platform/instance/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kActivate = "activate\n";
constexpr int kConnectTimeoutMs = 2000;

QString RuntimeFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return runtime;
  const QString fallback = QDir::tempPath() + QStringLiteral("/pictavo-%1").arg(::getuid());
  ::mkdir(QFile::encodeName(fallback).constData(), 0700);
  return fallback;
}

}  // namespace

SingleInstance::SingleInstance(const QString& name) : name_(name), folder_(RuntimeFolder()) {}

SingleInstance::~SingleInstance() {
  if (server_) server_->close();
  if (lockFd_ >= 0) ::close(lockFd_);
}

QString SingleInstance::LockPath() const { return folder_ + '/' + name_ + ".lock"; }

QString SingleInstance::SocketName() const { return folder_ + '/' + name_ + ".socket"; }

SingleInstance::Outcome SingleInstance::Acquire() {
  if (TryLock()) return ListenForActivation() ? Outcome::First : Outcome::Failed;
  return AskFirstInstance() ? Outcome::Activated : Outcome::Failed;
}

bool SingleInstance::TryLock() {
  const int fd = ::open(QFile::encodeName(LockPath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  lockFd_ = fd;
  return true;
}

bool SingleInstance::ListenForActivation() {
  // We hold the lock, so a socket left behind belongs to a process that is gone.
  QLocalServer::removeServer(SocketName());
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(SocketName())) return false;
  connect(server_.get(), &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* peer = server_->nextPendingConnection()) {
      connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
        if (peer->readAll().startsWith(kActivate.trimmed())) emit activationRequested();
        peer->disconnectFromServer();
      });
      connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    }
  });
  return true;
}

bool SingleInstance::AskFirstInstance() const {
  QLocalSocket socket;
  socket.connectToServer(SocketName());
  if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
  socket.write(kActivate);
  const bool sent = socket.waitForBytesWritten(kConnectTimeoutMs);
  socket.disconnectFromServer();
  return sent;
}
