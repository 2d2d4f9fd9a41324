#include "platform/pdf/PictureColours.h"

#include "platform/base/NativeName.h"

#include <QFile>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstring>
#include <exception>
#include <map>
#include <set>
#include <string>

namespace {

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

// Builds each profile's ICC stream once, however many pictures share it.
class ProfileStreams {
 public:
  explicit ProfileStreams(QPDF& pdf) : pdf_(pdf) {}

  // Null when the profile is not one of a PDF colour space.
  QPDFObjectHandle StreamOf(const QByteArray& profile) {
    const int components = ComponentsOf(profile);
    if (components == 0) return QPDFObjectHandle::newNull();
    const auto found = streams_.find(profile);
    if (found != streams_.end()) return found->second;
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf_, profile.toStdString());
    stream.getDict().replaceKey("/N", QPDFObjectHandle::newInteger(components));
    stream.getDict().replaceKey("/Alternate", QPDFObjectHandle::newName(DeviceSpaceOf(components).toStdString()));
    streams_.emplace(profile, stream);
    return stream;
  }

  QPDFObjectHandle ColourSpaceOf(const QByteArray& profile) {
    QPDFObjectHandle stream = StreamOf(profile);
    if (stream.isNull()) return stream;
    QPDFObjectHandle space = QPDFObjectHandle::newArray();
    space.appendItem(QPDFObjectHandle::newName("/ICCBased"));
    space.appendItem(stream);
    return space;
  }

 private:
  QPDF& pdf_;
  std::map<QByteArray, QPDFObjectHandle> streams_;
};

bool IsJpegStream(QPDFObjectHandle dict) {
  QPDFObjectHandle filter = dict.getKey("/Filter");
  if (filter.isArray() && filter.getArrayNItems() == 1) filter = filter.getArrayItem(0);
  return filter.isNameAndEquals("/DCTDecode");
}

bool SameBytes(QPDFObjectHandle stream, const QByteArray& bytes) {
  const std::shared_ptr<Buffer> raw = stream.getRawStreamData();
  return raw->getSize() == static_cast<size_t>(bytes.size()) &&
         std::memcmp(raw->getBuffer(), bytes.constData(), raw->getSize()) == 0;
}

class Declaration {
 public:
  Declaration(QPDF& pdf, const PictureColours& colours) : pdf_(pdf), colours_(colours), profiles_(pdf) {}

  bool Run() {
    std::vector<QPDFObjectHandle> pictures;
    std::set<QPDFObjGen> masks;
    for (QPDFObjectHandle object : pdf_.getAllObjects()) {
      if (!object.isStream() || !object.getDict().getKey("/Subtype").isNameAndEquals("/Image")) continue;
      pictures.push_back(object);
      const QPDFObjectHandle mask = object.getDict().getKey("/SMask");
      if (mask.isIndirect()) masks.insert(mask.getObjGen());
    }
    std::vector<bool> jpegFound(colours_.jpegs.size(), false);
    for (QPDFObjectHandle& picture : pictures) {
      if (masks.count(picture.getObjGen())) continue;
      if (!Declare(picture, &jpegFound)) return false;
    }
    // A JPEG placed on the page and not found in the PDF would print undeclared.
    for (const bool found : jpegFound)
      if (!found) return false;
    return AddOutputIntent();
  }

 private:
  bool Declare(QPDFObjectHandle picture, std::vector<bool>* jpegFound) {
    QPDFObjectHandle dict = picture.getDict();
    QPDFObjectHandle space = dict.getKey("/ColorSpace");
    if (!space.isName()) return true;  // already declared, or an indexed or pattern space
    const std::string device = space.getName();
    const int components = device == "/DeviceRGB" ? 3 : device == "/DeviceGray" ? 1 : device == "/DeviceCMYK" ? 4 : 0;
    QByteArray profile;
    if (IsJpegStream(dict)) {
      // The same JPEG placed more than once is embedded once.
      for (size_t i = 0; i < colours_.jpegs.size(); ++i) {
        if (!SameBytes(picture, colours_.jpegs[i].bytes)) continue;
        (*jpegFound)[i] = true;
        if (profile.isEmpty()) profile = colours_.jpegs[i].iccProfile;
      }
      if (profile.isEmpty()) return true;  // a JPEG the caller did not place as its own bytes
    } else {
      profile = components == 3 ? colours_.rgbPixels : components == 1 ? colours_.greyPixels : QByteArray();
    }
    if (profile.isEmpty()) return true;
    if (ComponentsOf(profile) != components) return false;
    dict.replaceKey("/ColorSpace", profiles_.ColourSpaceOf(profile));
    return true;
  }

  bool AddOutputIntent() {
    if (colours_.outputIntent.isEmpty()) return true;
    QPDFObjectHandle profile = profiles_.StreamOf(colours_.outputIntent);
    if (profile.isNull()) return false;
    QPDFObjectHandle intent = QPDFObjectHandle::newDictionary();
    intent.replaceKey("/Type", QPDFObjectHandle::newName("/OutputIntent"));
    intent.replaceKey("/S", QPDFObjectHandle::newName("/GTS_PDFX"));
    intent.replaceKey("/OutputConditionIdentifier", QPDFObjectHandle::newString("Custom"));
    intent.replaceKey("/DestOutputProfile", profile);
    QPDFObjectHandle intents = QPDFObjectHandle::newArray();
    intents.appendItem(pdf_.makeIndirectObject(intent));
    pdf_.getRoot().replaceKey("/OutputIntents", intents);
    return true;
  }

  QPDF& pdf_;
  const PictureColours& colours_;
  ProfileStreams profiles_;
};

}  // namespace

bool DeclarePictureColours(const QString& in, const QString& out, const PictureColours& colours) {
  try {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processFile(NativeName(in).constData());
    if (!Declaration(pdf, colours).Run()) return false;
    QPDFWriter writer(pdf, NativeName(out).constData());
    // Streams are copied as they are: a JPEG keeps its own bytes, pixels are not inflated.
    writer.setDecodeLevel(qpdf_dl_none);
    writer.write();
    return true;
  } catch (const std::exception&) {
    QFile::remove(out);
    return false;
  }
}
