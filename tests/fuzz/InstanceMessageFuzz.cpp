// The messages a later start sends the running instance: whatever bytes arrive, in whatever
// pieces, the reader comes to the same end, and a message it takes says again exactly what
// arrived, with a path the system could open and a token fit for the environment.
#include "platform/instance/InstanceMessage.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes = fuzz::Bytes(data, size);
  InstanceMessageReader atOnce;
  atOnce.Feed(bytes);
  InstanceMessageReader inPieces;
  for (qsizetype at = 0, piece = 1; at < bytes.size(); at += piece, ++piece) inPieces.Feed(bytes.mid(at, piece));
  FUZZ_CHECK(atOnce.Current() == inPieces.Current());
  if (const std::optional<InstanceMessage> message = atOnce.Message()) {
    FUZZ_CHECK(message->Encode() == bytes);
    FUZZ_CHECK(!message->path.contains('\0'));
    FUZZ_CHECK(message->path.size() <= InstanceMessage::kMaxPathBytes);
    FUZZ_CHECK(message->activationToken.isEmpty() || InstanceMessage::IsValidToken(message->activationToken));
  }
  return 0;
}
