#pragma once

#include <QElapsedTimer>
#include <QListView>

// The drop-down list of a combo box whose keyboard search selects an entry only when the typed
// text equals the whole entry (ignoring case): typing "100" never lands on "1000". Characters
// typed in quick succession make up one search text, as in any list.
class CComboListNoFind : public QListView {
  Q_OBJECT

 public:
  explicit CComboListNoFind(QWidget* parent = nullptr);

  void keyboardSearch(const QString& search) override;

 private:
  // The text typed so far, `search` added when it follows the last key quickly enough.
  QString TypedText(const QString& search);

  QString typed_;
  QElapsedTimer sinceLastKey_;
};
