#pragma once

#include <QMap>
#include <QToolBar>

class QAction;
class QToolButton;
class ResourceLibrary;

// The main toolbar: eighteen positions (fourteen buttons and four separators) whose pictures
// come from three strips of the resource library: normal, hot (under the pointer) and
// disabled. Right-button clicks on it do nothing. Each button's action carries its command number
// as data(): the window's command registry runs it and shows its enabled state and mark.
class CToolbarEx : public QToolBar {
  Q_OBJECT

 public:
  static constexpr int kImageSize = 24;
  static constexpr int kNormalStrip = 587;
  static constexpr int kHotStrip = 138;
  static constexpr int kDisabledStrip = 137;

  explicit CToolbarEx(QWidget* parent = nullptr);

  // Fills the bar from the library; false (and an empty bar) when a strip is missing or too
  // short for the images the buttons use.
  bool Build(const ResourceLibrary& library);

  // The commands of the buttons in bar order (separators left out).
  static QList<int> ButtonCommands();

  // What a button shows.
  bool IsCommandEnabled(int commandId) const;
  bool IsCommandChecked(int commandId) const;
  QToolButton* ButtonFor(int commandId) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void AddButton(int commandId, const QIcon& icon, const QString& tip);

  QMap<int, QAction*> actions_;
};
