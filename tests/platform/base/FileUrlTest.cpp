/*
 * Checks how a URL becomes a local path, comparing native bytes rather than text so that names
 * that are not valid UTF-8 are covered too.
 */
#include "platform/base/FileUrl.h"

#include <gtest/gtest.h>

namespace {

TEST(FileUrl, ALocalUrlGivesThePathsOwnBytes) {
  const struct {
    const char* url;
    QByteArray path;
  } cases[] = {
      {"file:///media/card/bad%FF%FE.jpg", "/media/card/bad\xff\xfe.jpg"},
      {"file:///tmp/caf%C3%A9.jpg", "/tmp/caf\xc3\xa9.jpg"},
      {"file:///tmp/caf\xc3\xa9.jpg", "/tmp/caf\xc3\xa9.jpg"},  // sent unencoded, read as UTF-8
      {"file:///tmp/100%25%20sure.jpg", "/tmp/100% sure.jpg"},
      {"file://server/share/a.jpg", "//server/share/a.jpg"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.url);
    EXPECT_EQ(NativeName(LocalPathOfUrl(QUrl::fromEncoded(test.url))), test.path);
  }
  // A URL that names no local file gives an empty path.
  EXPECT_TRUE(LocalPathOfUrl(QUrl("https://example.org/a.jpg")).isEmpty());
}

}  // namespace
