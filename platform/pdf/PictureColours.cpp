#include "platform/pdf/PictureColours.h"

#include "platform/base/NativeName.h"

#include <QFile>
#include <QRegularExpression>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstring>
#include <exception>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// A picture's dictionary is read from its object's start up to its stream; a few kilobytes.
constexpr qint64 kDictionaryReach = 64 << 10;
constexpr qint64 kCopyChunk = 1 << 20;

// The number of colour components of an ICC profile, from its header's data colour space;
// 0 for a space a PDF picture cannot be in, or for no profile.
int ComponentsOf(const QByteArray& profile) {
  if (profile.size() < 128) return 0;
  const QByteArray space = profile.mid(16, 4);
  if (space == "RGB ") return 3;
  if (space == "GRAY") return 1;
  if (space == "CMYK") return 4;
  return 0;
}

QByteArray DeviceSpaceOf(int components) {
  switch (components) {
    case 1: return "/DeviceGray";
    case 3: return "/DeviceRGB";
    default: return "/DeviceCMYK";
  }
}

int ComponentsOfDevice(const std::string& space) {
  if (space == "/DeviceRGB") return 3;
  if (space == "/DeviceGray") return 1;
  if (space == "/DeviceCMYK") return 4;
  return 0;
}

bool IsJpegStream(QPDFObjectHandle dict) {
  QPDFObjectHandle filter = dict.getKey("/Filter");
  if (filter.isArray() && filter.getArrayNItems() == 1) filter = filter.getArrayItem(0);
  return filter.isNameAndEquals("/DCTDecode");
}

bool SameBytes(const Buffer& raw, const QByteArray& bytes) {
  return raw.getSize() == static_cast<size_t>(bytes.size()) &&
         std::memcmp(raw.getBuffer(), bytes.constData(), raw.getSize()) == 0;
}

QByteArray Reference(int number) { return QByteArray::number(number) + " 0 R"; }

// The objects an incremental update adds after the file's end: ICC streams and the colour
// spaces over them (each once, however many pictures share it), and objects given new bodies.
class Appendix {
 public:
  explicit Appendix(int firstNumber) : next_(firstNumber) {}

  int StreamOf(const QByteArray& profile) {
    if (const auto found = streams_.find(profile); found != streams_.end()) return found->second;
    const int components = ComponentsOf(profile);
    const int number = Add("<< /N " + QByteArray::number(components) + " /Alternate " + DeviceSpaceOf(components) +
                           " /Length " + QByteArray::number(profile.size()) + " >>\nstream\n" + profile + "\nendstream");
    streams_.emplace(profile, number);
    return number;
  }

  int ColourSpaceOf(const QByteArray& profile) {
    if (const auto found = spaces_.find(profile); found != spaces_.end()) return found->second;
    const int number = Add("[/ICCBased " + Reference(StreamOf(profile)) + "]");
    spaces_.emplace(profile, number);
    return number;
  }

  int Add(const QByteArray& body) {
    objects_[next_] = body;
    return next_++;
  }
  void Redefine(int number, const QByteArray& body) { objects_[number] = body; }
  int Size() const { return next_; }

  // The update's text as it stands at `start` in the file: its objects, their cross-reference
  // section and a trailer that chains to the previous one.
  QByteArray Text(qint64 start, const QByteArray& trailerEntries, qint64 previousXref) const {
    QByteArray text = "\n";
    std::map<int, qint64> offsets;
    for (const auto& [number, body] : objects_) {
      offsets[number] = start + text.size();
      text += QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    const qint64 xref = start + text.size();
    text += "xref\n";
    for (auto it = offsets.begin(); it != offsets.end();) {
      auto end = it;
      int count = 0;
      while (end != offsets.end() && end->first == it->first + count) ++end, ++count;
      text += QByteArray::number(it->first) + " " + QByteArray::number(count) + "\n";
      for (; it != end; ++it) text += QByteArray::number(it->second).rightJustified(10, '0') + " 00000 n \n";
    }
    text += "trailer\n<< /Size " + QByteArray::number(next_) + trailerEntries + " /Prev " +
            QByteArray::number(previousXref) + " >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return text;
  }

 private:
  int next_;
  std::map<int, QByteArray> objects_;
  std::map<QByteArray, int> streams_, spaces_;
};

// `/ColorSpace /DeviceX` in a picture's dictionary, at `offset` in the file, made a reference
// to a colour space of the appendix, padded to the same length: no other byte of the file
// moves.
struct Patch {
  qint64 offset = 0;
  QByteArray text;
};

class Declaration {
 public:
  Declaration(QPDF& pdf, QFile& file, const PictureColours& colours)
      : pdf_(pdf), file_(file), colours_(colours), appendix_(pdf.getTrailer().getKey("/Size").getIntValueAsInt()) {}

  bool Run() {
    std::vector<std::pair<QPDFObjectHandle, qint64>> pictures;
    std::set<QPDFObjGen> masks;
    for (const auto& [objGen, entry] : pdf_.getXRefTable()) {
      if (entry.getType() != 1) continue;  // cairo writes no object streams
      QPDFObjectHandle object = pdf_.getObjectByObjGen(objGen);
      if (!object.isStream() || !object.getDict().getKey("/Subtype").isNameAndEquals("/Image")) continue;
      pictures.emplace_back(object, entry.getOffset());
      const QPDFObjectHandle mask = object.getDict().getKey("/SMask");
      if (mask.isIndirect()) masks.insert(mask.getObjGen());
    }
    std::vector<bool> jpegFound(colours_.jpegs.size(), false);
    for (auto& [picture, offset] : pictures) {
      if (masks.count(picture.getObjGen())) continue;  // soft masks stay DeviceGray
      if (!Declare(picture, offset, &jpegFound)) return false;
    }
    // A JPEG placed on the page and not found in the PDF would print undeclared.
    for (const bool found : jpegFound)
      if (!found) return false;
    return AddOutputIntent();
  }

  const std::vector<Patch>& Patches() const { return patches_; }
  const Appendix& Additions() const { return appendix_; }

 private:
  bool Declare(QPDFObjectHandle picture, qint64 offset, std::vector<bool>* jpegFound) {
    QPDFObjectHandle dict = picture.getDict();
    QPDFObjectHandle space = dict.getKey("/ColorSpace");
    if (!space.isName()) return true;  // already declared, or an indexed or pattern space
    const int components = ComponentsOfDevice(space.getName());
    QByteArray profile;
    if (IsJpegStream(dict)) {
      // The same JPEG placed more than once is embedded once. Its stream is read once, however
      // many JPEGs were placed.
      const std::shared_ptr<Buffer> raw = colours_.jpegs.empty() ? nullptr : picture.getRawStreamData();
      for (size_t i = 0; i < colours_.jpegs.size(); ++i) {
        if (!SameBytes(*raw, colours_.jpegs[i].bytes)) continue;
        (*jpegFound)[i] = true;
        if (profile.isEmpty()) profile = colours_.jpegs[i].iccProfile;
      }
    } else {
      profile = components == 3 ? colours_.rgbPixels : components == 1 ? colours_.greyPixels : QByteArray();
    }
    if (profile.isEmpty()) return true;  // a JPEG the caller did not place, or a space left as it is
    if (ComponentsOf(profile) != components) return false;
    return PatchColourSpace(offset, appendix_.ColourSpaceOf(profile));
  }

  bool PatchColourSpace(qint64 offset, int space) {
    if (!file_.seek(offset)) return false;
    const QByteArray head = file_.read(kDictionaryReach);
    const qsizetype streamAt = head.indexOf("stream");
    static const QRegularExpression kDeviceSpace(R"(/ColorSpace\s*/Device(RGB|Gray|CMYK))");
    const QRegularExpressionMatch match = kDeviceSpace.match(QString::fromLatin1(head.left(streamAt)));
    if (streamAt < 0 || !match.hasMatch()) return false;
    const QByteArray replacement = "/ColorSpace " + Reference(space);
    if (replacement.size() > match.capturedLength()) return false;
    patches_.push_back({offset + match.capturedStart(), replacement.leftJustified(match.capturedLength(), ' ')});
    return true;
  }

  bool AddOutputIntent() {
    if (colours_.outputIntent.isEmpty()) return true;
    if (ComponentsOf(colours_.outputIntent) == 0) return false;
    const int intent = appendix_.Add("<< /Type /OutputIntent /S /GTS_PDFX /OutputConditionIdentifier (Custom) "
                                     "/DestOutputProfile " + Reference(appendix_.StreamOf(colours_.outputIntent)) + " >>");
    QPDFObjectHandle root = pdf_.getRoot();
    QPDFObjectHandle catalogue = root.shallowCopy();
    catalogue.removeKey("/OutputIntents");
    QByteArray body = QByteArray::fromStdString(catalogue.unparse());
    body.insert(body.lastIndexOf(">>"), "/OutputIntents [" + Reference(intent) + "] ");
    appendix_.Redefine(root.getObjectID(), body);
    return true;
  }

  QPDF& pdf_;
  QFile& file_;
  const PictureColours& colours_;
  Appendix appendix_;
  std::vector<Patch> patches_;
};

// Where the file's last cross-reference section starts, from its `startxref` line.
qint64 LastXref(QFile& file) {
  const qint64 tail = std::min<qint64>(file.size(), 1024);
  if (!file.seek(file.size() - tail)) return -1;
  const QByteArray end = file.read(tail);
  const qsizetype at = end.lastIndexOf("startxref");
  if (at < 0) return -1;
  bool ok = false;
  const qint64 offset = end.mid(at + 9).trimmed().split('\n').value(0).trimmed().toLongLong(&ok);
  return ok ? offset : -1;
}

QByteArray TrailerEntries(QPDF& pdf) {
  QByteArray entries;
  for (const char* key : {"/Root", "/Info", "/ID"}) {
    QPDFObjectHandle value = pdf.getTrailer().getKey(key);
    if (!value.isNull()) entries += " " + QByteArray(key) + " " + QByteArray::fromStdString(value.unparse());
  }
  return entries;
}

// The input copied as it is, the patches laid over it, the appendix after it.
bool WriteUpdated(QFile& in, const QString& out, const Declaration& declaration, const QByteArray& trailerEntries,
                  qint64 previousXref) {
  QFile target(out);
  if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate) || !in.seek(0)) return false;
  while (!in.atEnd()) {
    const QByteArray chunk = in.read(kCopyChunk);
    if (chunk.isEmpty() || target.write(chunk) != chunk.size()) return false;
  }
  for (const Patch& patch : declaration.Patches())
    if (!target.seek(patch.offset) || target.write(patch.text) != patch.text.size()) return false;
  const qint64 end = in.size();
  const QByteArray appendix = declaration.Additions().Text(end, trailerEntries, previousXref);
  return target.seek(end) && target.write(appendix) == appendix.size() && target.flush();
}

}  // namespace

bool DeclarePictureColours(const QString& in, const QString& out, const PictureColours& colours) {
  try {
    QFile source(in);
    if (!source.open(QIODevice::ReadOnly)) return false;
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processFile(NativeName(in).constData());
    const qint64 previousXref = LastXref(source);
    Declaration declaration(pdf, source, colours);
    if (previousXref < 0 || !declaration.Run()) return false;
    if (WriteUpdated(source, out, declaration, TrailerEntries(pdf), previousXref)) return true;
  } catch (const std::exception&) {
  }
  QFile::remove(out);
  return false;
}
