#pragma once

#include <QByteArray>

#include <optional>

// What a later start tells the running instance over its private socket: one message per
// connection, a kind byte, the length of the path (4 bytes, big-endian), the length of the
// activation token (2 bytes, big-endian), the path and the token. A file's path travels as the
// bytes of its name, so that any byte but NUL can be part of it.
struct InstanceMessage {
  enum class Kind : char {
    Activate = 'A',  // show, raise and activate the main window; no path
    OpenFile = 'O',  // take the file whose path is the body into the work list
  };
  Kind kind = Kind::Activate;
  QByteArray path;
  // The token the desktop gave the later start to activate a window with (xdg-activation),
  // empty when it gave none.
  QByteArray activationToken;

  // The longest path the system hands to open(); a longer body is no message of ours.
  static constexpr int kMaxPathBytes = 4096;
  static constexpr int kMaxTokenBytes = 1024;
  static constexpr int kHeaderBytes = 7;
  static constexpr int kMaxBytes = kHeaderBytes + kMaxPathBytes + kMaxTokenBytes;

  // A token fit to be passed on: printable ASCII without blanks, at most kMaxTokenBytes.
  static bool IsValidToken(const QByteArray& token);

  QByteArray Encode() const;
};

// Reads one message from the bytes received so far.
class InstanceMessageReader {
 public:
  enum class State { Incomplete, Complete, Invalid };
  // Takes more received bytes; once the message is complete or invalid, further bytes make it
  // invalid (one message per connection).
  State Feed(const QByteArray& bytes);
  State Current() const { return state_; }
  // The message, once Complete.
  std::optional<InstanceMessage> Message() const;

 private:
  State Check() const;

  QByteArray received_;
  State state_ = State::Incomplete;
};
