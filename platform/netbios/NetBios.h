#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// NetBIOS as the start-up code uses it: a reset of an adapter and an adapter-status query whose
// answer is the classic name table (a 60-byte adapter header whose last two bytes count the
// names, then 18-byte entries: 16 name bytes with the suffix last, a number, flags).

inline constexpr int kAdapterStatusBufferSize = 4650;
inline constexpr int kAdapterHeaderSize = 60;
inline constexpr int kNameEntrySize = 18;

class NetBiosAdapter {
 public:
  virtual ~NetBiosAdapter() = default;
  // NCBRESET of `adapter` with the given session and name counts.
  virtual bool Reset(int adapter, int sessions, int names) = 0;
  // NCBASTAT for `callName` (at most 16 bytes, zero-filled) into a buffer of `capacity` bytes.
  virtual bool AdapterStatus(int adapter, const QByteArray& callName, QByteArray& status, int capacity) = 0;
};

// The names of a status answer, in order, up to the first entry whose suffix byte is not zero.
QStringList NamesOfAdapterStatus(const QByteArray& status);

// The server name of a name-table entry without its padding blanks; nothing when it is no
// plain name (empty, ".", or holding "/", ".." or a control character) and so could change
// what a path built from it names.
std::optional<QString> ServerNameOf(const QString& entry);

// A status answer with the given (name, suffix) entries; what an adapter hands back.
QByteArray BuildAdapterStatus(const QList<QPair<QByteArray, quint8>>& entries, int capacity);

// The Linux adapter: asks Samba's nmblookup (by argument vector, never through a shell) for
// the node status of the server. Without nmblookup every call fails.
class NmbLookupAdapter : public NetBiosAdapter {
 public:
  explicit NmbLookupAdapter(QString program = QStringLiteral("nmblookup"));
  bool Reset(int adapter, int sessions, int names) override;
  bool AdapterStatus(int adapter, const QByteArray& callName, QByteArray& status, int capacity) override;

  // The (name, suffix) pairs of nmblookup's node-status output.
  static QList<QPair<QByteArray, quint8>> ParseNodeStatus(const QByteArray& output);

 private:
  QString program_;
};
