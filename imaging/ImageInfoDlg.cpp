#include "imaging/ImageInfoDlg.h"

#include "app/PlainToolTipDelegate.h"
#include "app/ResString.h"
#include "catalogue/KestoDoc.h"
#include "platform/base/NativeName.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"

#include <QDateTime>
#include <QDialog>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {
constexpr int kFormId = 211;
constexpr int kIconId = 128;
constexpr int kTableControl = 2180;
constexpr uint32_t kLabelColumnTitle = 5022;
constexpr uint32_t kValueColumnTitle = 5023;
constexpr int kLabelColumnWidth = 150;
constexpr int kValueColumnWidth = 162;
// Row n takes label 5024 + n, so row 3, the make, shows resource 5027.
constexpr uint32_t kFirstRowLabel = 5024;
constexpr uint32_t kKiloBytes = 5047;
constexpr uint32_t kDimensionsOpen = 5059;
constexpr uint32_t kDimensionsBetween = 5058;
constexpr uint32_t kDimensionsClose = 5060;

QString Dimensions(const QString& first, const QString& second) {
  return LoadResString(kDimensionsOpen) + first + LoadResString(kDimensionsBetween) + second +
         LoadResString(kDimensionsClose);
}

// Local time; nothing for a time the item does not know.
QString WriteTimeText(int64_t secondsSince1970) {
  // 0 doubles as the mark for an unknown time, so a file stamped exactly at the epoch shows an
  // empty cell too.
  if (secondsSince1970 == 0) return {};
  return QDateTime::fromSecsSinceEpoch(secondsSince1970).toLocalTime().toString("yyyy:MM:dd HH:mm:ss");
}

// The values of the table's rows, in row order (labels 5024 onwards).
std::vector<QString> RowValues(const CThumbItem& item) {
  const ShootingInfo& info = item.shootingInfo;
  return {DisplayName(item.fileName),
          QStringLiteral("%1 %2").arg(item.sizeKiB).arg(LoadResString(kKiloBytes)),
          WriteTimeText(item.lastWriteTime),
          info.make,
          info.model,
          info.dateTaken,
          info.exposureTimeText,
          info.fNumberText,
          info.meteringModeText,
          info.exposureBiasText,
          info.focalLengthText,
          info.exposureProgramText,
          info.subjectDistanceText,
          info.lightSourceText,
          info.flashText,
          info.isoText,
          Dimensions(info.widthText, info.heightText),
          // The vertical resolution comes first.
          Dimensions(info.yResolutionText, info.xResolutionText),
          info.rightsNotice};
}

// The widest the table may grow: the dialog, with its margins and the window manager's frame
// (as the opener's window wears it), stays within the screen's available width.
int WidestTable(const QDialog& dialog, const QWidget* opener) {
  const QScreen* screen = opener ? opener->screen() : dialog.screen();
  if (!screen) return std::numeric_limits<int>::max();
  const int frame = opener ? opener->window()->frameGeometry().width() - opener->window()->width() : 0;
  const QMargins margins = dialog.layout() ? dialog.layout()->contentsMargins() : QMargins();
  return screen->availableGeometry().width() - frame - margins.left() - margins.right();
}

// A value cut to its column shows whole in its tooltip.
void ShowCutValuesInTooltips(QTableWidget& table, int column) {
  for (int row = 0; row < table.rowCount(); ++row) {
    QTableWidgetItem* value = table.item(row, column);
    if (table.sizeHintForIndex(table.model()->index(row, column)).width() > table.columnWidth(column))
      value->setToolTip(value->text());
  }
}

// Labels of another language or long values widen their column as far as `widest` allows; the
// value column gives up what is too much, and a value still too long is cut with an ellipsis.
// The table grows to show every row whole.
void FitTableToTexts(QTableWidget& table, int widest) {
  int width = 2 * table.frameWidth() + table.verticalScrollBar()->sizeHint().width();
  for (int column = 0; column < table.columnCount(); ++column) {
    const int standard = table.columnWidth(column);
    table.resizeColumnToContents(column);
    table.setColumnWidth(column, std::max(standard, table.columnWidth(column)));
    width += table.columnWidth(column);
  }
  const int valueColumn = table.columnCount() - 1;
  if (width > widest) {
    const int shrunk = std::max(kValueColumnWidth, table.columnWidth(valueColumn) - (width - widest));
    width -= table.columnWidth(valueColumn) - shrunk;
    table.setColumnWidth(valueColumn, shrunk);
  }
  ShowCutValuesInTooltips(table, valueColumn);
  table.setMinimumWidth(width);
  table.setMinimumHeight(2 * table.frameWidth() + table.horizontalHeader()->sizeHint().height() +
                         table.verticalHeader()->length());
}

}  // namespace

CImageInfoDlg::CImageInfoDlg(CKestoDoc* document, QWidget* parent) : document_(document), parent_(parent) {}

int CImageInfoDlg::DoModal() {
  const ResourceLibrary* library = CurrentResources();
  if (!library) return -1;
  // The form is deleted on every return from here, also when it turns out not to be a QDialog.
  std::unique_ptr<QWidget> form(CreateFromDialogTemplate(*library, kFormId, parent_));
  auto* dialog = qobject_cast<QDialog*>(form.get());
  if (!dialog) return -1;
  dialog->setWindowIcon(LoadResourceIcon(*library, kIconId));
  // This must come before exec(), which blocks until the dialog closes. The result is not used:
  // without a table, document or item the dialog opens unfilled.
  OnInitDialog(*dialog);
  return dialog->exec();
}

bool CImageInfoDlg::OnInitDialog(QDialog& dialog) {
  auto* table = qobject_cast<QTableWidget*>(FindControl(&dialog, kTableControl));
  if (!table || !document_) return false;
  const CThumbItem* item = item_ ? item_ : document_->m_images.FocusedItem();
  if (!item) return false;
  table->setColumnCount(2);
  table->setHorizontalHeaderLabels({LoadResString(kLabelColumnTitle), LoadResString(kValueColumnTitle)});
  table->setColumnWidth(0, kLabelColumnWidth);
  table->setColumnWidth(1, kValueColumnWidth);
  table->setShowGrid(true);
  table->setItemDelegate(new PlainToolTipDelegate(table));  // values read from the file, as they are
  const std::vector<QString> values = RowValues(*item);
  table->setRowCount(static_cast<int>(values.size()));
  for (int row = 0; row < table->rowCount(); ++row) {
    table->setItem(row, 0, new QTableWidgetItem(LoadResString(kFirstRowLabel + row)));
    table->setItem(row, 1, new QTableWidgetItem(values[row]));
  }
  FitTableToTexts(*table, WidestTable(dialog, parent_));
  return true;
}
