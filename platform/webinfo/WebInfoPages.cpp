// Writes the maker's printer information pages from its PPDs: for every model and language a
// page "<model>.<code>.html" and an index of models "index.<code>.html". Headings are in the
// page's language; option texts are the PPD's own.
//
// pictavo_webinfo_pages <output folder> <ppd>...
#include "platform/base/FileRenaming.h"
#include "platform/base/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <cstdio>

namespace {

// The fixed texts of one language, as UTF-8. kHeadings fills the fields by position, so a new
// field needs a text at the same place in every row; a swapped pair would compile and show up only
// on the pages.
struct Headings {
  // Goes into the file names and into the links between the pages, so both sides of a link take it
  // from here.
  const char* code;
  // The value of the page's HTML lang attribute, which is separate from the code in the file name.
  const char* lang;
  const char* title;
  const char* model;
  const char* printerClass;
  const char* driverVersion;
  const char* sources;
  const char* media;
  const char* qualities;
  const char* rolls;
  const char* sizes;
  const char* custom;
  const char* width;
  const char* height;
  const char* borderless;
  const char* borderlessMedia;
  const char* borderlessRolls;
  // Serves twice: as the title of the index and as the text of the link that leads back to it from
  // a model's page.
  const char* models;
};

// One row per language. The order decides only which pages are written first; it is not the order
// of the request's language numbers, where English is 2 and Japanese 1, so a row must not be
// looked up by such a number.
const Headings kHeadings[] = {
    {"409", "en", "Printer information", "Model", "Printer class", "Driver version", "Paper sources", "Media types",
     "Print qualities", "Roll widths", "Paper sizes", "Custom paper size", "Width", "Length", "Borderless printing",
     "Media types that allow borderless printing", "Roll widths that allow borderless printing", "Printer models"},
    {"411", "ja", "プリンター情報", "モデル", "プリンタークラス", "ドライバーのバージョン", "給紙方法", "用紙の種類",
     "印刷品質", "ロール紙の幅", "用紙サイズ", "ユーザー定義サイズ", "幅", "長さ", "フチなし印刷",
     "フチなし印刷ができる用紙の種類", "フチなし印刷ができるロール紙の幅", "プリンターのモデル"},
    {"40C", "fr", "Informations sur l'imprimante", "Modèle", "Classe d'imprimante", "Version du pilote",
     "Sources de papier", "Types de support", "Qualités d'impression", "Largeurs de rouleau", "Formats de papier",
     "Format personnalisé", "Largeur", "Longueur", "Impression sans marges",
     "Types de support permettant l'impression sans marges", "Largeurs de rouleau permettant l'impression sans marges",
     "Modèles d'imprimante"},
    {"410", "it", "Informazioni sulla stampante", "Modello", "Classe della stampante", "Versione del driver",
     "Alimentazione carta", "Tipi di supporto", "Qualità di stampa", "Larghezze del rotolo", "Formati carta",
     "Formato personalizzato", "Larghezza", "Lunghezza", "Stampa senza margini",
     "Tipi di supporto che consentono la stampa senza margini",
     "Larghezze del rotolo che consentono la stampa senza margini", "Modelli di stampante"},
    {"407", "de", "Druckerinformationen", "Modell", "Druckerklasse", "Treiberversion", "Papierquellen", "Medientypen",
     "Druckqualitäten", "Rollenbreiten", "Papierformate", "Benutzerdefiniertes Format", "Breite", "Länge",
     "Randloser Druck", "Medientypen, die randlosen Druck erlauben", "Rollenbreiten, die randlosen Druck erlauben",
     "Druckermodelle"},
    {"40A", "es", "Información de la impresora", "Modelo", "Clase de impresora", "Versión del controlador",
     "Orígenes del papel", "Tipos de soporte", "Calidades de impresión", "Anchos de rollo", "Tamaños de papel",
     "Tamaño personalizado", "Ancho", "Largo", "Impresión sin bordes",
     "Tipos de soporte que permiten imprimir sin bordes", "Anchos de rollo que permiten imprimir sin bordes",
     "Modelos de impresora"},
    {"412", "ko", "프린터 정보", "모델", "프린터 등급", "드라이버 버전", "용지 공급", "용지 종류", "인쇄 품질",
     "롤 용지 폭", "용지 크기", "사용자 정의 크기", "폭", "길이", "테두리 없는 인쇄",
     "테두리 없는 인쇄가 가능한 용지 종류", "테두리 없는 인쇄가 가능한 롤 용지 폭", "프린터 모델"},
    {"804", "zh-CN", "打印机信息", "型号", "打印机类别", "驱动程序版本", "纸张来源", "介质类型", "打印质量",
     "卷纸宽度", "纸张尺寸", "自定义尺寸", "宽度", "长度", "无边距打印", "可无边距打印的介质类型",
     "可无边距打印的卷纸宽度", "打印机型号"},
    {"419", "ru", "Сведения о принтере", "Модель", "Класс принтера", "Версия драйвера", "Источники бумаги",
     "Типы носителей", "Качество печати", "Ширина рулона", "Форматы бумаги", "Пользовательский формат", "Ширина",
     "Длина", "Печать без полей", "Типы носителей для печати без полей", "Ширина рулона для печати без полей",
     "Модели принтеров"},
};

constexpr int kMakerPrefixLength = 6;  // "Zarno "

// One choice of a PPD option. The key is the PPD's keyword, by which the borderless lists refer to
// it; the text is what a page shows.
struct Choice {
  QString key;
  QString text;
};

struct PrinterModel {
  QString name;  // the driver name without the maker's word
  QString fullName;
  QString printerClass;
  QString driverVersion;
  QMap<QString, QList<Choice>> options;  // by option keyword, in PPD order
  // Keys of ZRRollWidth choices. ModelPage looks their texts up in `options`, so a key without
  // such a choice adds no item.
  QStringList borderlessRollKeys;
  QStringList borderlessMediaKeys;
  QString customWidth;  // "min – max mm"
  QString customHeight;
};

QString Quoted(const QString& value) {
  QString text = value.trimmed();
  // The size test matters for a lone quote mark, which both starts and ends the text but is not a
  // pair.
  if (text.startsWith('"') && text.endsWith('"') && text.size() >= 2) text = text.mid(1, text.size() - 2);
  return text;
}

// PPD lengths are points, 72 to the inch of 25.4 mm: 595 gives 209.9 and so "210", 842 gives
// "297". Text that is not a number gives "0".
QString Millimetres(const QString& points) { return QString::number(qRound(points.toDouble() * 25.4 / 72.0)); }

// "0x0400" → "4.00": the high byte is the major version, the low byte the minor one.
QString VersionText(const QString& value) {
  bool ok = false;
  // Base 0 lets the prefix choose the base, so "0x0412" and "1042" read the same. The low byte is
  // then shown in decimal with two digits: 0x12 is 18, which makes "4.18". A value that is no
  // number is passed on as it stands.
  const int version = value.toInt(&ok, 0);
  if (!ok) return value;
  return QString("%1.%2").arg(version >> 8).arg(version & 0xFF, 2, 10, QChar('0'));
}

// Only PPDs of the maker make pages.
bool ReadPpd(const QString& path, PrinterModel* model) {
  // Opened as every outside file is: a FIFO or device named on the command line answers at once.
  QFile file;
  if (!regular_file::OpenInto(file, regular_file::Open(path))) return false;
  // Captures keyword, choice, choice text and value. "*PageSize A4/A4 sheet: x" gives "PageSize",
  // "A4", "A4 sheet" and "x"; a line without a choice leaves the second and third empty. Comment
  // lines, which start with "*%", do not match, as the keyword takes only letters and digits.
  static const QRegularExpression line(R"(^\*([A-Za-z0-9]+)(?:\s+([^/:]+)(?:/([^:]*))?)?:\s*(.*)$)");
  bool maker = false;
  QString openOption;
  while (!file.atEnd()) {
    // Trimming also removes the line end, including the carriage return of files with CRLF lines.
    const QString text = QString::fromLatin1(file.readLine()).trimmed();
    const QRegularExpressionMatch match = line.match(text);
    if (!match.hasMatch()) continue;
    const QString keyword = match.captured(1), choice = match.captured(2).trimmed();
    const QString choiceText = match.captured(3), value = Quoted(match.captured(4));
    // The file is read to its end even when the maker differs; the answer is given after the loop.
    // OpenUI names its option with a leading asterisk, which mid(1) drops, so that the lines up to
    // CloseUI can be compared with the bare keyword. A media type counts as borderless when the
    // lowest bit of its flags is set.
    if (keyword == "Manufacturer") maker = value == "Zarno";
    else if (keyword == "NickName") model->fullName = value;
    else if (keyword == "ZarnoPrinterClass") model->printerClass = value;
    else if (keyword == "ZarnoDriverVersion") model->driverVersion = VersionText(value);
    else if (keyword == "ZarnoBorderlessExtension") model->borderlessRollKeys = value.split(' ', Qt::SkipEmptyParts);
    else if (keyword == "ZarnoMediaFlags" && (value.toInt() & 1)) model->borderlessMediaKeys << choice;
    else if (keyword == "OpenUI") openOption = choice.mid(1);
    else if (keyword == "CloseUI") openOption.clear();
    else if (keyword == "ParamCustomPageSize" && (choice == "Width" || choice == "Height")) {
      const QStringList parts = value.split(' ', Qt::SkipEmptyParts);  // order, type, min, max
      // A line with another number of parts is passed over and leaves the range empty. "1 points
      // 283 1729" becomes "100 – 610 mm".
      if (parts.size() == 4) {
        const QString range = Millimetres(parts[2]) + " – " + Millimetres(parts[3]) + " mm";
        (choice == "Width" ? model->customWidth : model->customHeight) = range;
      }
    } else if (!openOption.isEmpty() && keyword == openOption && !choice.isEmpty()) {
      // Appending keeps the order of the PPD, which is the order on the page. A choice without a
      // text of its own is shown by its keyword.
      model->options[keyword].append({choice, choiceText.isEmpty() ? choice : choiceText});
    }
  }
  // A full name no longer than the prefix leaves nothing here, and the empty name makes the next
  // line turn the PPD down; the name is needed for the page's file name.
  model->name = model->fullName.mid(kMakerPrefixLength);
  return maker && !model->name.isEmpty();
}

QString Escaped(const QString& text) { return text.toHtmlEscaped(); }

QString Page(const Headings& h, const QString& title, const QString& body) {
  // The one arg call with three texts fills the places in a single pass, so a "%1" inside the
  // title or body stays as it is. The body goes in unescaped because it is markup; whoever builds
  // it must have escaped its texts.
  return QString(
             "<!DOCTYPE html>\n<html lang=\"%1\">\n<head>\n<meta charset=\"utf-8\">\n<title>%2</title>\n"
             "<style>body { font-family: sans-serif; margin: 1.5em; } h1 { font-size: 150%; } "
             "h2 { font-size: 120%; margin-top: 1.2em; } th { text-align: left; padding-right: 1em; }</style>\n"
             "</head>\n<body>\n%3</body>\n</html>\n")
      .arg(h.lang, Escaped(title), body);
}

QString List(const QString& id, const char* heading, const QStringList& items) {
  // The id is the same in all languages, so a link to a section works whichever language the page
  // is in.
  QString html = QString("<h2 id=\"%1\">%2</h2>\n<ul>\n").arg(id, Escaped(QString::fromUtf8(heading)));
  for (const QString& item : items) html += "<li>" + Escaped(item) + "</li>\n";
  return html + "</ul>\n";
}

QStringList Texts(const QList<Choice>& choices, const QStringList& onlyKeys = {}) {
  QStringList texts;
  for (const Choice& choice : choices) {
    if (onlyKeys.isEmpty() || onlyKeys.contains(choice.key)) texts << choice.text;
  }
  return texts;
}

QString ModelPage(const Headings& h, const PrinterModel& model) {
  // The link is relative, so the index and the model pages have to stay in one folder.
  QString body = "<p><a href=\"index." + QString(h.code) + ".html\">" + Escaped(QString::fromUtf8(h.models)) + "</a></p>\n";
  body += "<h1>" + Escaped(model.fullName) + "</h1>\n<table>\n";
  const auto row = [](const char* heading, const QString& value) {
    return "<tr><th>" + Escaped(QString::fromUtf8(heading)) + "</th><td>" + Escaped(value) + "</td></tr>\n";
  };
  body += row(h.model, model.name) + row(h.printerClass, model.printerClass) + row(h.driverVersion, model.driverVersion);
  body += "</table>\n";
  // An option the PPD lacks gives an empty list from value(), so its heading still appears, with
  // no items under it.
  body += List("sources", h.sources, Texts(model.options.value("InputSlot")));
  body += List("media", h.media, Texts(model.options.value("ZRMediaType")));
  body += List("qualities", h.qualities, Texts(model.options.value("ZRQuality")));
  body += List("rolls", h.rolls, Texts(model.options.value("ZRRollWidth")));
  body += List("sizes", h.sizes, Texts(model.options.value("PageSize")));
  body += QString("<h2 id=\"custom\">%1</h2>\n<table>\n").arg(Escaped(QString::fromUtf8(h.custom)));
  body += row(h.width, model.customWidth) + row(h.height, model.customHeight) + "</table>\n";
  body += QString("<h2 id=\"borderless\">%1</h2>\n").arg(Escaped(QString::fromUtf8(h.borderless)));
  // These two lists belong under the borderless heading, so their own heading drops a level. "<h2"
  // is matched without its closing bracket because an id follows it. Item texts are already
  // escaped and hold no "<", so the replacement reaches the heading alone.
  body += List("borderless-media", h.borderlessMedia,
               Texts(model.options.value("ZRMediaType"), model.borderlessMediaKeys))
              .replace("<h2", "<h3").replace("</h2>", "</h3>");
  body += List("borderless-rolls", h.borderlessRolls,
               Texts(model.options.value("ZRRollWidth"), model.borderlessRollKeys))
              .replace("<h2", "<h3").replace("</h2>", "</h3>");
  return Page(h, model.fullName + " – " + QString::fromUtf8(h.title), body);
}

QString IndexPage(const Headings& h, const QList<PrinterModel>& models) {
  QString body = "<h1>" + Escaped(QString::fromUtf8(h.models)) + "</h1>\n<ul>\n";
  for (const PrinterModel& model : models) {
    // The name is percent-encoded for the link, while main writes the file under the plain name.
    // Filling all three places in one call matters here: "X+" becomes "X%2B", and in a chain of
    // single arg calls that "%2" would be taken for the place of the language code.
    body += QString("<li><a href=\"%1.%2.html\">%3</a></li>\n")
                .arg(QString(QUrl::toPercentEncoding(model.name)), h.code, Escaped(model.fullName));
  }
  return Page(h, QString::fromUtf8(h.models), body + "</ul>\n");
}

bool Write(const QString& path, const QString& html) {
  // An error is a number other than 0; it is reported with the path here, so main only has to
  // stop.
  const int error = file_renaming::ReplaceFileWith(path, html.toUtf8());
  if (error) std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(file_renaming::Reason(error)));
  return error == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <output folder> <ppd>...\n", argv[0]);
    return 2;
  }
  const QString output = QString::fromLocal8Bit(argv[1]);
  // mkpath also succeeds when the folder is already there, so the tool can be run again over its
  // earlier output.
  if (!QDir().mkpath(output)) return 1;
  QList<PrinterModel> models;
  for (int i = 2; i < argc; ++i) {
    PrinterModel model;
    // A PPD that cannot be opened, has another maker or lacks a name is left out without ending
    // the run. The others keep the order of the command line, which is also their order in the
    // index.
    if (ReadPpd(QString::fromLocal8Bit(argv[i]), &model)) models << model;
  }
  for (const Headings& h : kHeadings) {
    for (const PrinterModel& model : models) {
      if (!Write(output + "/" + model.name + "." + h.code + ".html", ModelPage(h, model))) return 1;
    }
    // Each index follows the pages it links to. The first failed write ends the run with 1 and
    // leaves the files written so far; with no models at all the indexes are still written, with
    // empty lists.
    if (!Write(output + "/index." + h.code + ".html", IndexPage(h, models))) return 1;
  }
  return 0;
}
