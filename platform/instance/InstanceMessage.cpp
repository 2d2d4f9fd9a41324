/*
 * Packs a message into bytes and rebuilds it from pieces of any size. Feed collects the pieces and
 * has Check judge everything received so far; Message unpacks the fields only once that verdict is
 * Complete.
 */
#include "platform/instance/InstanceMessage.h"

#include <QtEndian>

#include <algorithm>

namespace {

bool IsKnownKind(char kind) {
  return kind == char(InstanceMessage::Kind::Activate) || kind == char(InstanceMessage::Kind::OpenFile);
}

// Both length readers need the whole header to be present, so Check tests the size before calling
// them.
quint32 PathLength(const QByteArray& header) { return qFromBigEndian<quint32>(header.constData() + 1); }
quint16 TokenLength(const QByteArray& header) { return qFromBigEndian<quint16>(header.constData() + 5); }

// An activation carries no path; a path is at least one byte and at most the system's limit.
bool IsValidPathLength(char kind, quint32 length) {
  if (kind == char(InstanceMessage::Kind::Activate)) return length == 0;
  return length >= 1 && length <= quint32(InstanceMessage::kMaxPathBytes);
}

}  // namespace

bool InstanceMessage::IsValidToken(const QByteArray& token) {
  // Bytes from 0x80 up fail whether char is signed (they are negative) or unsigned (they exceed
  // 0x7e).
  return !token.isEmpty() && token.size() <= kMaxTokenBytes &&
         std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

// Limits are not enforced here: the caller keeps path and token within them. A path set on an
// activation is left out.
QByteArray InstanceMessage::Encode() const {
  const QByteArray body = kind == Kind::OpenFile ? path : QByteArray();
  QByteArray bytes(kHeaderBytes, '\0');
  bytes[0] = char(kind);
  qToBigEndian<quint32>(quint32(body.size()), bytes.data() + 1);
  qToBigEndian<quint16>(quint16(activationToken.size()), bytes.data() + 5);
  return bytes + body + activationToken;
}

InstanceMessageReader::State InstanceMessageReader::Feed(const QByteArray& bytes) {
  // An empty read must not spoil a message that is already complete.
  if (bytes.isEmpty()) return state_;
  // Tested before appending, so the buffer never exceeds kMaxBytes, 7 + 4096 + 1024 = 5127.
  if (state_ != State::Incomplete || received_.size() + bytes.size() > InstanceMessage::kMaxBytes) {
    state_ = State::Invalid;
    received_.clear();
    return state_;
  }
  received_ += bytes;
  state_ = Check();
  return state_;
}

InstanceMessageReader::State InstanceMessageReader::Check() const {
  if (received_.isEmpty()) return State::Incomplete;
  // The first byte is enough to reject an unknown kind, without waiting for the header.
  if (!IsKnownKind(received_[0])) return State::Invalid;
  if (received_.size() < InstanceMessage::kHeaderBytes) return State::Incomplete;
  const quint32 pathLength = PathLength(received_);
  const quint16 tokenLength = TokenLength(received_);
  if (!IsValidPathLength(received_[0], pathLength) || tokenLength > InstanceMessage::kMaxTokenBytes)
    return State::Invalid;
  // With a 6-byte path and a 3-byte token the whole is 16: 15 bytes are Incomplete, 17 Invalid.
  const qsizetype whole = InstanceMessage::kHeaderBytes + qsizetype(pathLength) + tokenLength;
  if (received_.size() < whole) return State::Incomplete;
  if (received_.size() > whole) return State::Invalid;
  // A NUL would cut the path short wherever it is used as a file name.
  if (received_.mid(InstanceMessage::kHeaderBytes, pathLength).contains('\0')) return State::Invalid;
  const QByteArray token = received_.right(tokenLength);
  // IsValidToken refuses an empty token, but a message may go without one.
  return token.isEmpty() || InstanceMessage::IsValidToken(token) ? State::Complete : State::Invalid;
}

std::optional<InstanceMessage> InstanceMessageReader::Message() const {
  if (state_ != State::Complete) return std::nullopt;
  InstanceMessage message;
  message.kind = InstanceMessage::Kind(received_[0]);
  const quint32 pathLength = PathLength(received_);
  message.path = received_.mid(InstanceMessage::kHeaderBytes, pathLength);
  message.activationToken = received_.mid(InstanceMessage::kHeaderBytes + pathLength);
  return message;
}
