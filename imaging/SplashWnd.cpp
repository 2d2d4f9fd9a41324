/*
 * Shows the start-up picture with the version text drawn over it. The picture is loaded once, when
 * the window is built, so the resource library must be current by then; showing takes the window's
 * size from it, and painting draws from the same copy.
 */
#include "imaging/SplashWnd.h"

#include "app/ResString.h"
#include "app/Version.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace {
constexpr int kPictureId = 570;
constexpr int kTextBlockHeight = 33;
constexpr int kTextRightMargin = 11;
constexpr int kFontPixelHeight = 11;
}  // namespace

CSplashWnd::CSplashWnd() {
  setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  if (const ResourceLibrary* library = CurrentResources()) picture_ = LoadResourceBitmap(*library, kPictureId);
}

QString CSplashWnd::VersionText(const QString& before, const QString& secondLine) {
  return before + kPictavoVersion + " " + "\n" + secondLine;
}

QRect CSplashWnd::TextRect(const QSize& client) {
  // This QRect form includes both corner points, hence the two -1. A 400 x 300 client gives x 0 to
  // 388 and y 267 to 299, a block 33 pixels high that ends 11 short of the right edge.
  return QRect(QPoint(0, client.height() - kTextBlockHeight),
               QPoint(client.width() - kTextRightMargin - 1, client.height() - 1));
}

void CSplashWnd::Show() {
  hide();
  setFixedSize(picture_.size());
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect desktop = screen ? screen->geometry() : QRect();
  move(desktop.center() - rect().center());
  show();
  // Paints directly instead of waiting for the event loop, which may not run while start-up work
  // goes on.
  repaint();
}

void CSplashWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, picture_);
  QFont font(LoadResString(5051));
  font.setPixelSize(kFontPixelHeight);
  font.setWeight(QFont::Normal);
  font.setStyleHint(QFont::SansSerif);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(TextRect(size()), Qt::AlignRight | Qt::AlignTop | Qt::TextWordWrap,
                   VersionText(LoadResString(2105), LoadResString(2107)));
}
