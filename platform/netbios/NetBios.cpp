/*
 * Queries a machine's NetBIOS names through nmblookup and carries them in the classic
 * adapter-status byte layout. AdapterStatus runs the program, ParseNodeStatus turns its text into
 * name and suffix pairs, and BuildAdapterStatus packs those into the table. NamesOfAdapterStatus
 * walks such a table and returns names still padded with blanks, which ServerNameOf strips and
 * checks. Reader and builder share the header and entry sizes, so a change of layout has to reach
 * both.
 */
#include "platform/netbios/NetBios.h"

#include <QHostAddress>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cstring>

namespace {
constexpr int kNameCountOffset = 58;
constexpr int kNameLength = 16;
constexpr int kLookupTimeoutMs = 5000;
}  // namespace

QStringList NamesOfAdapterStatus(const QByteArray& status) {
  QStringList names;
  if (status.size() < kAdapterHeaderSize) return names;
  const auto* bytes = reinterpret_cast<const unsigned char*>(status.constData());
  // Low byte first, so bytes 3 and 0 mean three names; read as unsigned so that a byte above 127
  // does not turn negative.
  const int count = bytes[kNameCountOffset] | (bytes[kNameCountOffset + 1] << 8);
  for (int i = 0; i < count; ++i) {
    const int offset = kAdapterHeaderSize + i * kNameEntrySize;
    // The count comes from the answer and may exceed what it holds: 114 bytes end after three
    // entries, whatever the count says.
    if (offset + kNameEntrySize > status.size()) break;
    const char* name = status.constData() + offset;
    const size_t length = strnlen(name, kNameLength);
    if (length > kNameLength - 1) break;  // the suffix byte is not zero
    names.append(QString::fromLocal8Bit(name, static_cast<qsizetype>(length)));
  }
  return names;
}

std::optional<QString> ServerNameOf(const QString& entry) {
  qsizetype first = 0;
  qsizetype end = entry.size();
  while (first < end && entry[first] == ' ') ++first;
  while (end > first && entry[end - 1] == ' ') --end;
  const QString name = entry.mid(first, end - first);
  const bool control =
      std::any_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
  if (name.isEmpty() || name == "." || name.contains('/') || name.contains("..") || control) return std::nullopt;
  return name;
}

QByteArray BuildAdapterStatus(const QList<QPair<QByteArray, quint8>>& entries, int capacity) {
  QByteArray status(kAdapterHeaderSize, '\0');
  int count = 0;
  for (const auto& [name, suffix] : entries) {
    // A buffer of 4650 bytes holds 255 entries (60 + 255 * 18); those past the capacity are
    // dropped and not counted.
    if (status.size() + kNameEntrySize > capacity) break;
    QByteArray entry = name.left(kNameLength - 1).leftJustified(kNameLength - 1, ' ');
    entry.append(static_cast<char>(suffix));
    entry.append(2, '\0');  // name number and flags
    status.append(entry);
    ++count;
  }
  status[kNameCountOffset] = static_cast<char>(count & 0xFF);
  status[kNameCountOffset + 1] = static_cast<char>((count >> 8) & 0xFF);
  return status;
}

NmbLookupAdapter::NmbLookupAdapter(QString program) : program_(std::move(program)) {}

bool NmbLookupAdapter::Reset(int adapter, int, int) {
  return adapter == 0 && !QStandardPaths::findExecutable(program_).isEmpty();
}

bool NmbLookupAdapter::AdapterStatus(int adapter, const QByteArray& callName, QByteArray& status, int capacity) {
  const QByteArray server = callName.left(kNameLength).split('\0').first().trimmed();
  // With a leading dash nmblookup would take the name for an option.
  if (adapter != 0 || server.isEmpty() || server.startsWith('-')) return false;
  // An address gets a node-status query directly; a name is looked up first.
  const bool isAddress = !QHostAddress(QString::fromLatin1(server)).isNull();
  QProcess lookup;
  lookup.start(program_, {isAddress ? "-A" : "-S", QString::fromLocal8Bit(server)});
  // Blocks the caller for up to five seconds; a program that could not be started ends here too.
  if (!lookup.waitForFinished(kLookupTimeoutMs) || lookup.exitCode() != 0) {
    lookup.kill();
    return false;
  }
  const auto entries = ParseNodeStatus(lookup.readAllStandardOutput());
  if (entries.isEmpty()) return false;
  status = BuildAdapterStatus(entries, capacity);
  return true;
}

QList<QPair<QByteArray, quint8>> NmbLookupAdapter::ParseNodeStatus(const QByteArray& output) {
  // The name is matched lazily so that its padding falls to the blanks before the bracket: an
  // indented "SERVER   <20>" gives SERVER and 0x20.
  static const QRegularExpression entry(R"(^\s+(\S.{0,14}?)\s*<([0-9A-Fa-f]{2})>)");
  QList<QPair<QByteArray, quint8>> entries;
  for (const QByteArray& line : output.split('\n')) {
    const QRegularExpressionMatch match = entry.match(QString::fromLocal8Bit(line));
    if (match.hasMatch())
      entries.append({match.captured(1).toLocal8Bit(), static_cast<quint8>(match.captured(2).toUInt(nullptr, 16))});
  }
  return entries;
}
