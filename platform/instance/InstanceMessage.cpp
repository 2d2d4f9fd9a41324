#include "platform/instance/InstanceMessage.h"

#include <QtEndian>

namespace {

bool IsKnownKind(char kind) {
  return kind == char(InstanceMessage::Kind::Activate) || kind == char(InstanceMessage::Kind::OpenFile);
}

quint32 BodyLength(const QByteArray& header) { return qFromBigEndian<quint32>(header.constData() + 1); }

// An activation carries nothing; a path is at least one byte and at most the system's limit.
bool IsValidBody(char kind, quint32 length) {
  if (kind == char(InstanceMessage::Kind::Activate)) return length == 0;
  return length >= 1 && length <= quint32(InstanceMessage::kMaxPathBytes);
}

}  // namespace

QByteArray InstanceMessage::Encode() const {
  const QByteArray body = kind == Kind::OpenFile ? path : QByteArray();
  QByteArray bytes(kHeaderBytes, '\0');
  bytes[0] = char(kind);
  qToBigEndian<quint32>(quint32(body.size()), bytes.data() + 1);
  return bytes + body;
}

InstanceMessageReader::State InstanceMessageReader::Feed(const QByteArray& bytes) {
  if (bytes.isEmpty()) return state_;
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
  if (!IsKnownKind(received_[0])) return State::Invalid;
  if (received_.size() < InstanceMessage::kHeaderBytes) return State::Incomplete;
  const quint32 length = BodyLength(received_);
  if (!IsValidBody(received_[0], length)) return State::Invalid;
  const qsizetype whole = InstanceMessage::kHeaderBytes + qsizetype(length);
  if (received_.size() < whole) return State::Incomplete;
  if (received_.size() > whole) return State::Invalid;
  // A NUL would cut the path short wherever it is used as a file name.
  return received_.mid(InstanceMessage::kHeaderBytes).contains('\0') ? State::Invalid : State::Complete;
}

std::optional<InstanceMessage> InstanceMessageReader::Message() const {
  if (state_ != State::Complete) return std::nullopt;
  InstanceMessage message;
  message.kind = InstanceMessage::Kind(received_[0]);
  message.path = received_.mid(InstanceMessage::kHeaderBytes);
  return message;
}
