#pragma once

// The window (210) that shows a print job's progress on top of the print dialog: the image being
// printed, a bar, and a Cancel button that refuses every later job start of the run.

#include <QPointer>
#include <QString>

#include <memory>

class QLabel;
class QProgressBar;
class QWidget;

class PrintProgressWindow {
 public:
  // Null when the template or one of its controls cannot be had.
  static std::unique_ptr<PrintProgressWindow> Create(QWidget* owner);
  ~PrintProgressWindow();

  void SetRange(int maximum);
  // Sets the text and paints it at once.
  void SetText(const QString& text);
  int Position() const;
  // Sets the bar and paints it at once.
  void SetPosition(int position);
  // The image being printed starts at the bar's current position.
  void StartImage();
  // A decoder's report of 0 to 100 for the image being printed. Pending events are handled
  // here, so the window paints and its Cancel button works while a picture is drawn.
  void ReportImageProgress(int percent);
  // Takes the clicks and paints that came since events were last handled.
  void HandlePendingEvents();
  bool Cancelled() const { return cancelled_; }
  // The window, kept on top of the print dialog: the owner of messages shown while it is up.
  QWidget* Window() const { return window_; }

 private:
  PrintProgressWindow(QWidget* window, QLabel* text, QProgressBar* bar);

  QPointer<QWidget> window_;
  QLabel* text_;
  QProgressBar* bar_;
  int imageBase_ = 0;
  bool cancelled_ = false;
};
