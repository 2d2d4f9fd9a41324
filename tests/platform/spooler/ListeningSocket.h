#pragma once

// A listening Unix socket in a private folder of its own, served on a thread of its own until
// the object is destroyed.

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

class ListeningSocket {
 public:
  // `serveClient` takes one waiting client from the listening socket it is given; it runs on the
  // socket's thread, and should return soon once Stopping() is true.
  explicit ListeningSocket(std::function<void(int listener)> serveClient)
      : path_(QFile::encodeName(dir_.filePath("socket"))), serveClient_(std::move(serveClient)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path_.constData(), std::min<size_t>(path_.size(), sizeof address.sun_path - 1));
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    listening_ = listener_ >= 0 && bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 listen(listener_, 8) == 0;
    if (listening_) thread_ = std::thread([this] { Serve(); });
  }

  ~ListeningSocket() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
  }

  ListeningSocket(const ListeningSocket&) = delete;
  ListeningSocket& operator=(const ListeningSocket&) = delete;

  bool Listening() const { return listening_; }
  bool Stopping() const { return stopping_; }
  const QByteArray& Path() const { return path_; }

 private:
  void Serve() {
    while (!stopping_) {
      pollfd ready{listener_, POLLIN, 0};
      if (poll(&ready, 1, 20) == 1) serveClient_(listener_);
    }
  }

  QTemporaryDir dir_;
  QByteArray path_;
  std::function<void(int)> serveClient_;
  int listener_ = -1;
  bool listening_ = false;
  std::atomic<bool> stopping_ = false;
  std::thread thread_;
};
