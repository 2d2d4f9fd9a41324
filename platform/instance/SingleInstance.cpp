#include "platform/instance/SingleInstance.h"

#include "platform/base/NativeName.h"
#include "platform/instance/DesktopActivation.h"
#include "platform/instance/InstanceMessage.h"
#include "platform/shell/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <memory>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

constexpr int kConnectTimeoutMs = 2000;

QString CacheFolder() {
  const QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
  if (cache.startsWith('/')) return cache;
  const QString home = qEnvironmentVariable("HOME");
  return home.startsWith('/') ? home + "/.cache" : QString();
}

// $XDG_RUNTIME_DIR, else a private folder of ours in the temporary folder, else one in the
// user's cache folder; "" when none of them is private.
QString RuntimeFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (runtime.startsWith('/') && CheckPrivateFolder(runtime) == FolderPrivacy::Private) return runtime;
  const QString temporary = QDir::tempPath() + QStringLiteral("/pictavo-%1").arg(::geteuid());
  if (MakePrivateFolder(temporary) == FolderPrivacy::Private) return temporary;
  const QString cache = CacheFolder();
  if (cache.isEmpty() || !QDir().mkpath(cache)) return {};
  return MakePrivateFolder(cache + "/pictavo") == FolderPrivacy::Private ? cache + "/pictavo" : QString();
}

}  // namespace

SingleInstance::SingleInstance(const QString& name) : name_(name), folder_(RuntimeFolder()) {}

SingleInstance::~SingleInstance() {
  if (server_) server_->close();
  if (lockFd_ >= 0) ::close(lockFd_);
}

QString SingleInstance::LockPath() const { return folder_ + '/' + name_ + ".lock"; }

QString SingleInstance::SocketName() const { return folder_ + '/' + name_ + ".socket"; }

SingleInstance::Outcome SingleInstance::Acquire(const QString& fileToHandOver) {
  if (folder_.isEmpty()) return Outcome::Unavailable;
  switch (TryLock()) {
    case Lock::Held: return ListenForLaterStarts() ? Outcome::First : Outcome::Unavailable;
    case Lock::Taken: return AskFirstInstance(fileToHandOver) ? Outcome::Activated : Outcome::Failed;
    case Lock::Unusable: break;
  }
  return Outcome::Unavailable;
}

SingleInstance::Lock SingleInstance::TryLock() {
  const int fd = ::open(NativeName(LockPath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Lock::Unusable;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool taken = errno == EWOULDBLOCK;
    ::close(fd);
    return taken ? Lock::Taken : Lock::Unusable;
  }
  lockFd_ = fd;
  return Lock::Held;
}

bool SingleInstance::ListenForLaterStarts() {
  // We hold the lock, so a socket left behind belongs to a process that is gone.
  QLocalServer::removeServer(SocketName());
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(SocketName())) return false;
  connect(server_.get(), &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* peer = server_->nextPendingConnection()) {
      // Never more than one message is held, however much a peer sends.
      peer->setReadBufferSize(InstanceMessage::kMaxBytes);
      auto reader = std::make_shared<InstanceMessageReader>();
      connect(peer, &QLocalSocket::readyRead, this, [peer, reader] {
        if (reader->Feed(peer->readAll()) == InstanceMessageReader::State::Invalid) peer->abort();
      });
      connect(peer, &QLocalSocket::disconnected, this, [this, peer, reader] { TakeMessage(peer, *reader); });
      connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
    }
  });
  return true;
}

// A later start sends one message and hangs up; only then is it known that nothing follows, so
// only a connection that ended after exactly one whole message of ours is acted on.
void SingleInstance::TakeMessage(QLocalSocket* peer, InstanceMessageReader& reader) {
  reader.Feed(peer->readAll());
  const std::optional<InstanceMessage> message = reader.Message();
  if (!message) return;
  if (message->kind == InstanceMessage::Kind::OpenFile) {
    emit fileHandedOver(NameFromNative(message->path), message->activationToken);
  } else {
    emit activationRequested(message->activationToken);
  }
}

bool SingleInstance::AskFirstInstance(const QString& fileToHandOver) const {
  InstanceMessage message;
  // A token that could not travel is left behind: the window is still asked to come forward.
  if (const QByteArray token = TakeActivationToken(); InstanceMessage::IsValidToken(token))
    message.activationToken = token;
  if (!fileToHandOver.isEmpty()) {
    message.kind = InstanceMessage::Kind::OpenFile;
    message.path = NativeName(fileToHandOver);
    if (message.path.size() > InstanceMessage::kMaxPathBytes) return false;
  }
  QLocalSocket socket;
  socket.connectToServer(SocketName());
  if (!socket.waitForConnected(kConnectTimeoutMs)) return false;
  socket.write(message.Encode());
  const bool sent = socket.waitForBytesWritten(kConnectTimeoutMs);
  socket.disconnectFromServer();
  return sent;
}
