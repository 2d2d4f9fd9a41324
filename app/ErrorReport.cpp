#include "app/ErrorReport.h"

#include "app/AppLog.h"
#include "app/MessageBox.h"
#include "app/ResString.h"
#include "platform/base/NativeName.h"

#include <QCoreApplication>


namespace {

constexpr ErrorTableRow kErrorTable[] = {
    {1, 5013, MB_OK, MB_ICONHAND},          {4, 5014, MB_OK, MB_ICONHAND},
    {5, 5015, MB_OK, MB_ICONEXCLAMATION},   {6, 5016, MB_OK, MB_ICONHAND},
    {10, 5020, MB_OK, MB_ICONHAND},         {11, 5021, MB_OK, MB_ICONHAND},
    {3, 5043, MB_OK, MB_ICONEXCLAMATION},   {16, 5183, MB_OK, MB_ICONHAND},
    {22, 5192, MB_OK, MB_ICONEXCLAMATION},  {9, 5019, MB_OKCANCEL, MB_ICONEXCLAMATION},
    {18, 5191, MB_YESNO, MB_ICONEXCLAMATION}, {17, 5185, MB_YESNO, MB_ICONEXCLAMATION},
    {12, 5001, MB_OK, MB_ICONEXCLAMATION},  {23, 5195, MB_OK, MB_ICONEXCLAMATION},
    {7, 5017, MB_OK, MB_ICONEXCLAMATION},   {8, 5018, MB_OK, MB_ICONEXCLAMATION},
    {13, 5000, MB_OK, MB_ICONEXCLAMATION},  {14, 5044, MB_OK, MB_ICONEXCLAMATION},
    {15, 5176, MB_OK, MB_ICONEXCLAMATION},  {19, 5189, MB_OK, MB_ICONHAND},
    {20, 5186, MB_OK, MB_ICONHAND},         {21, 5187, MB_OK, MB_ICONHAND},
    // A program path the settings file cannot hold as it is.
    {24, 5045, MB_OK, MB_ICONEXCLAMATION},
    // Selected pictures a launcher program is not given.
    {25, 5230, MB_OK, MB_ICONEXCLAMATION},
    // Desktop entries a launcher button cannot start as they ask: in a terminal, one file a start.
    {26, 5233, MB_OK, MB_ICONEXCLAMATION},  {27, 5234, MB_OK, MB_ICONEXCLAMATION},
    // A conversion's folder that exists but takes no files.
    {28, 5235, MB_OK, MB_ICONHAND},
    // Printing: pictures no decoder can draw, a printer gone mid-run, the spooler's own reason.
    {34, 5453, MB_OK, MB_ICONEXCLAMATION},  {35, 5454, MB_OK, MB_ICONEXCLAMATION},
    {36, 5455, MB_OK, MB_ICONEXCLAMATION},
};

// A message shown without details still goes through the formatter, so that a place meant for a
// detail shows nothing instead of a bare "%s".
QString MessageText(const ErrorTableRow& row, const QString& detail1, const QString& detail2) {
  const QString text = LoadResString(row.stringId);
  // Details are mostly paths: bytes that are no valid UTF-8 show as U+FFFD.
  if (detail1.isEmpty()) return FormatResText(text, {});
  if (detail2.isEmpty()) return FormatResText(text, {DisplayName(detail1)});
  return FormatResText(text, {DisplayName(detail1), DisplayName(detail2)});
}

}  // namespace

const ErrorTableRow* FindErrorRow(uint16_t number) {
  for (const ErrorTableRow& row : kErrorTable) {
    if (row.number == number) return &row;
  }
  return nullptr;
}

int ReportError(uint32_t code, const QString& detail1, const QString& detail2) {
  return ReportErrorOver(nullptr, code, detail1, detail2);
}

int ReportErrorOver(QWidget* owner, uint32_t code, const QString& detail1, const QString& detail2) {
  const ErrorTableRow* row = FindErrorRow(static_cast<uint16_t>(code >> 16));
  if (!row) return 0;
  const QString text = MessageText(*row, detail1, detail2);
  // What the user is told is kept in the log too, with the number that names the case; a
  // question (Yes/No, OK/Cancel) is no failure and is told only on request.
  if (row->buttons == MB_OK)
    qCWarning(lcApp).noquote().nospace() << "error " << row->number << ": " << text;
  else
    qCInfo(lcApp).noquote().nospace() << "question " << row->number << ": " << text;
  // Without a title the framework's box stands in: captioned with the program's own name.
  QString caption = LoadResString(kAppTitleStringId);
  if (caption.isEmpty()) caption = QCoreApplication::applicationName();
  return CurrentMessageBoxPresenter().Show(owner ? owner : SafeMessageBoxOwner(), text, caption, row->buttons | row->icon);
}

void ReportMissingResourceLibrary() {
  CurrentMessageBoxPresenter().Show(nullptr, QStringLiteral("ResourceDLL not found."), QStringLiteral("Pictavo"),
                                    MB_OK | MB_ICONHAND);
}
