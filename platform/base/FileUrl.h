#pragma once

// The local path of a file: URL, byte for byte. A URL's path is percent-encoded bytes; Qt's own
// QUrl::toLocalFile() passes them through UTF-8 text, which turns a name that is no valid UTF-8
// into U+FFFD (another file, or none). This goes through the lossless names of NativeName.h.

#include "platform/base/NativeName.h"

#include <QUrl>

// The local path a file: URL names ("//host/path" when it names a host, as Qt gives it); empty
// for any other URL.
inline QString LocalPathOfUrl(const QUrl& url) {
  if (!url.isLocalFile()) return {};
  const QByteArray encodedPath = url.path(QUrl::FullyEncoded).toLatin1();
  const QString path = NameFromNative(QByteArray::fromPercentEncoding(encodedPath));
  const QString host = url.host();
  return host.isEmpty() ? path : "//" + host + path;
}

