/*
 * Collects file URLs given to QDesktopServices, which calls Open by its name.
 */
#include "tests/support/UrlRecorder.h"

#include <QDesktopServices>

UrlRecorder::UrlRecorder() { QDesktopServices::setUrlHandler("file", this, "Open"); }

UrlRecorder::~UrlRecorder() { QDesktopServices::unsetUrlHandler("file"); }

void UrlRecorder::Open(const QUrl& url) { urls << url; }
