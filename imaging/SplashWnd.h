#pragma once

#include <QDialog>
#include <QPixmap>

// The borderless start-up window: the start-up picture with the version line in its lower
// right corner. Shown while the program starts, gone when start-up ends either way.
class CSplashWnd : public QDialog {
 public:
  CSplashWnd();

  // Sizes the window to the picture, centres it on the screen and paints it at once.
  void Show();

  // The text block: the text before the version (string 2105), the version, a line feed, the
  // second line (string 2107).
  static QString VersionText(const QString& before, const QString& secondLine);
  // Where the text goes inside a client rectangle of the given size.
  static QRect TextRect(const QSize& client);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap picture_;
};
