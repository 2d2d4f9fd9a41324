#pragma once

class QProgressDialog;
class QWidget;

// The common set-up of a progress window counting `count` steps for `owner`: the owner's title,
// and the window stays up at the end until its owner takes it down.
void SetUpCountProgress(QProgressDialog& progress, QWidget* owner, int count);
