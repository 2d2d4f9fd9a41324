/*
 * Asks what to do with an image already in the work list, and applies the answer to one run of
 * additions. DoModal builds the form from the resource library and ends it with a result numbered
 * from 1000. Admits turns that result back into a button number and keeps it in answerInForce_,
 * which the next call consults first.
 */
#include "mainwnd/DlgMSGBox.h"

#include "app/ResString.h"
#include "platform/base/NativeName.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>

#include <memory>

namespace {
constexpr int kFormId = 214;
constexpr int kQuestionControl = 2500;
constexpr uint32_t kQuestionStringId = 5190;
}  // namespace

CDlgMSGBox::CDlgMSGBox(const QString& imagePath, QWidget* parent) : imagePath_(imagePath), parent_(parent) {}

int CDlgMSGBox::DoModal() {
  const ResourceLibrary* library = CurrentResources();
  if (!library) return -1;
  std::unique_ptr<QWidget> form(CreateFromDialogTemplate(*library, kFormId, parent_));
  auto* dialog = qobject_cast<QDialog*>(form.get());
  if (!dialog) return -1;
  if (auto* question = qobject_cast<QLabel*>(FindControl(dialog, kQuestionControl))) {
    // A file name is shown as it is, never read as markup.
    question->setTextFormat(Qt::PlainText);
    question->setText(FormatResText(LoadResString(kQuestionStringId), {DisplayName(imagePath_)}));
  }
  for (int button = kDuplicateAddAll; button <= kDuplicateSkip; ++button) {
    if (auto* control = qobject_cast<QAbstractButton*>(FindControl(dialog, button)))
      QObject::connect(control, &QAbstractButton::clicked, dialog,
                       [dialog, button] { dialog->done(DuplicateResultOf(button)); });
  }
  return dialog->exec();
}

namespace {

// The button a dialog result stands for; none for a dialog closed without a button.
std::optional<int> ButtonOf(int result) {
  // For example 1001 gives 2502, while -1 from a missing form or 0 from a rejected dialog gives no
  // button.
  if (result < DuplicateResultOf(kDuplicateAddAll) || result > DuplicateResultOf(kDuplicateSkip)) return {};
  return result - DuplicateResultOf(kDuplicateAddAll) + kDuplicateAddAll;
}

}  // namespace

bool DuplicateQuestion::Admits(const QString& imagePath, const std::function<bool()>& isDuplicate) {
  if (answerInForce_ == kDuplicateAddNone) return false;
  if (answerInForce_ != kDuplicateAddAll && isDuplicate()) {
    answerInForce_ = ButtonOf(CDlgMSGBox(imagePath, parent_).DoModal());
    // Without a button the image is left out, as with skip. Only the two answers for the whole run
    // stop later questions; after add or skip the next duplicate is asked about again.
    return answerInForce_ == kDuplicateAddAll || answerInForce_ == kDuplicateAdd;
  }
  return true;
}
