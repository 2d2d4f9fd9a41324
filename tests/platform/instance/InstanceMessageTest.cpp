#include "platform/instance/InstanceMessage.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

using State = InstanceMessageReader::State;

QByteArray Header(char kind, quint32 length) {
  QByteArray header(InstanceMessage::kHeaderBytes, '\0');
  header[0] = kind;
  qToBigEndian<quint32>(length, header.data() + 1);
  return header;
}

QByteArray OpenFile(const QByteArray& path) {
  InstanceMessage message;
  message.kind = InstanceMessage::Kind::OpenFile;
  message.path = path;
  return message.Encode();
}

// Names may hold any byte but NUL: line breaks, quotes, shell words and bytes that are no UTF-8
// come through as they were, whether the bytes arrive at once or one by one.
TEST(InstanceMessageTest, PathsComeThroughByteForByte) {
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
  InstanceMessage activate;
  InstanceMessageReader reader;
  ASSERT_EQ(reader.Feed(activate.Encode()), State::Complete);
  EXPECT_EQ(reader.Message()->kind, InstanceMessage::Kind::Activate);
}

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
  };
  for (const auto& c : cases) {
    InstanceMessageReader reader;
    EXPECT_EQ(reader.Feed(c.bytes), c.state) << c.what;
    EXPECT_FALSE(reader.Message()) << c.what;
  }
}

}  // namespace
