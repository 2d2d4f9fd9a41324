/*
 * Messages are turned into bytes by InstanceMessage::Encode and fed to an InstanceMessageReader,
 * which reports Incomplete, Complete or Invalid. The first two tests check that path, kind and
 * activation token survive the round trip. The last one feeds broken input, partly from bare
 * headers built by hand, and expects no message from the reader.
 */
#include "platform/instance/InstanceMessage.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using State = InstanceMessageReader::State;

// Lays out a header without a body: the kind in byte 0, the path length in bytes 1 to 4 and the
// token length in bytes 5 and 6, both big-endian. Header('O', 6) thus begins 'O', 0, 0, 0, 6, 0,
// 0. The lengths are only stated, so they need not match what follows.
QByteArray Header(char kind, quint32 pathLength, quint16 tokenLength = 0) {
  QByteArray header(InstanceMessage::kHeaderBytes, '\0');
  header[0] = kind;
  qToBigEndian<quint32>(pathLength, header.data() + 1);
  qToBigEndian<quint16>(tokenLength, header.data() + 5);
  return header;
}

QByteArray OpenFile(const QByteArray& path, const QByteArray& token = {}) {
  InstanceMessage message;
  message.kind = InstanceMessage::Kind::OpenFile;
  message.path = path;
  message.activationToken = token;
  return message.Encode();
}

// Names may hold any byte but NUL: line breaks, quotes, shell words and bytes that are no UTF-8
// come through as they were, whether the bytes arrive at once or one by one.
TEST(InstanceMessageTest, PathsComeThroughByteForByte) {
  // The last path is the slash plus kMaxPathBytes - 1 letters, exactly the longest one accepted;
  // the refusals below start one byte later.
  const QByteArray paths[] = {
      "/photos/a.jpg",
      "/photos/line\nbreak.jpg",
      "/photos/\"quoted\" 'and' $(rm -rf ~) `x`; ls|cat.jpg",
      "/photos/\xff\xfe not utf-8\x01.jpg",
      "/" + QByteArray(InstanceMessage::kMaxPathBytes - 1, 'p'),
  };
  for (const QByteArray& path : paths) {
    const QByteArray bytes = OpenFile(path);
    for (bool byteByByte : {false, true}) {
      InstanceMessageReader reader;
      if (byteByByte) {
        // Each byte but the last must leave the reader waiting. The last is fed outside the loop,
        // since it alone may complete the message.
        for (qsizetype i = 0; i + 1 < bytes.size(); ++i) ASSERT_EQ(reader.Feed(bytes.mid(i, 1)), State::Incomplete);
        reader.Feed(bytes.right(1));
      } else {
        reader.Feed(bytes);
      }
      ASSERT_EQ(reader.Current(), State::Complete) << path.left(40).toStdString();
      EXPECT_EQ(reader.Message()->kind, InstanceMessage::Kind::OpenFile);
      EXPECT_EQ(reader.Message()->path, path);
    }
  }
  // A default-constructed message is an activation with no token.
  InstanceMessage activate;
  InstanceMessageReader reader;
  ASSERT_EQ(reader.Feed(activate.Encode()), State::Complete);
  EXPECT_EQ(reader.Message()->kind, InstanceMessage::Kind::Activate);
  EXPECT_TRUE(reader.Message()->activationToken.isEmpty());
}

// The desktop's activation token rides along with either kind, as opaque as it came.
TEST(InstanceMessageTest, ActivationTokensComeThroughWithEitherKind) {
  const QByteArray tokens[] = {"kwin-4711", "gnome-shell/Pictavo/2305-5-host_TIME1234", QByteArray(1024, 'T')};
  for (const QByteArray& token : tokens) {
    InstanceMessage activate;
    activate.activationToken = token;
    // An activation has no path, so here the token is its whole body; in the other message the
    // token shares the body with a path.
    for (const QByteArray& bytes : {activate.Encode(), OpenFile("/photos/a.jpg", token)}) {
      InstanceMessageReader reader;
      ASSERT_EQ(reader.Feed(bytes), State::Complete) << token.left(40).toStdString();
      EXPECT_EQ(reader.Message()->activationToken, token);
    }
    EXPECT_EQ(InstanceMessageReader().Feed(OpenFile("/photos/a.jpg", token)), State::Complete);
  }
  InstanceMessageReader reader;
  reader.Feed(OpenFile("/photos/a.jpg", "t-1"));
  // With a token present, the path must still end where its stated length says.
  EXPECT_EQ(reader.Message()->path, "/photos/a.jpg");
}

// Incomplete means that further bytes could still finish the message, Invalid that none could.
// Excessive lengths come as bare headers, so they must be refused before any body arrives. Bytes
// left over after a whole message make it Invalid too.
TEST(InstanceMessageTest, AnythingButOneWholeMessageOfOursIsRefused) {
  const struct {
    const char* what;
    QByteArray bytes;
    State state;
  } cases[] = {
      {"an unknown kind", Header('X', 0), State::Invalid},
      {"the old activation line", "activate\n", State::Invalid},
      {"an activation with a body", Header('A', 3) + "abc", State::Invalid},
      {"an empty path", Header('O', 0), State::Invalid},
      {"a path longer than any the system opens", Header('O', InstanceMessage::kMaxPathBytes + 1), State::Invalid},
      {"a length of four gibibytes", Header('O', 0xFFFFFFFFu), State::Invalid},
      {"a NUL inside the path", OpenFile(QByteArray("/a.jpg\0/etc/passwd", 18)), State::Invalid},
      {"a second message after the first", OpenFile("/a.jpg") + InstanceMessage().Encode(), State::Invalid},
      {"a header cut short", Header('O', 6).left(3), State::Incomplete},
      {"a path cut short", OpenFile("/a.jpg").chopped(1), State::Incomplete},
      {"a token cut short", OpenFile("/a.jpg", "token").chopped(1), State::Incomplete},
      {"a token longer than any desktop hands out", Header('A', 0, InstanceMessage::kMaxTokenBytes + 1), State::Invalid},
      {"a token with a blank", OpenFile("/a.jpg", "two words"), State::Invalid},
      {"a token with a line break", OpenFile("/a.jpg", "token\nXDG_ACTIVATION_TOKEN=other"), State::Invalid},
      {"a token with bytes that are no ASCII", OpenFile("/a.jpg", "t\xc3\xa4"), State::Invalid},
  };
  for (const auto& c : cases) {
    InstanceMessageReader reader;
    EXPECT_EQ(reader.Feed(c.bytes), c.state) << c.what;
    // Input that is merely cut short must not expose a partial message either.
    EXPECT_FALSE(reader.Message()) << c.what;
  }
}

}  // namespace
