/*
 * Runs a modal dialog over a private copy of a device mode and copies the result back only when
 * the user accepts. The constructor fills one list per setting from the driver and the PPD. After
 * that, a change in a list writes the choice into the copy, then has the driver mark the whole
 * copy and count conflicts, which decides whether OK can be pressed. OK first saves the colour
 * section and closes the dialog only if that worked.
 */
#include "platform/spooler/PropertySheet.h"

#include "platform/spooler/OutputColourSection.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>
#include <functional>
#include <vector>

namespace {

class PropertySheet : public QDialog {
 public:
  PropertySheet(QWidget* owner, const PpdDriver& driver, const DEVMODEW* devMode)
      : QDialog(owner), driver_(driver), edited_(kDevModeSize) {
    // The caller's buffer must hold kDevModeSize bytes; the same number is copied back on accept.
    std::memcpy(edited_.data(), devMode, kDevModeSize);
    setObjectName("driverPropertySheet");
    setWindowTitle(tr("%1 Properties").arg(driver.Queue()));
    auto* layout = new QVBoxLayout(this);
    form_ = new QFormLayout;
    layout->addLayout(form_);
    // The lists come before the colour section, which looks up the media list among them by object
    // name.
    AddPaperList();
    AddSourceList();
    AddOptionLists();
    AddColourSection(layout);
    conflict_ = new QLabel(this);
    conflict_->setObjectName("conflict");
    conflict_->setWordWrap(true);
    layout->addWidget(conflict_);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons_, &QDialogButtonBox::accepted, this, [this] { AcceptIfSaved(); });
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons_);
    // Filling the lists raises no signals, so the settings the sheet opens with are checked here.
    ShowConflicts();
  }

  const DEVMODEW* Edited() const { return reinterpret_cast<const DEVMODEW*>(edited_.data()); }

 private:
  DEVMODEW* Work() { return reinterpret_cast<DEVMODEW*>(edited_.data()); }

  // One list; `apply` writes the chosen entry's data into the device mode being edited.
  QComboBox* AddList(const QString& label, const QByteArray& name, const std::function<void(const QVariant&)>& apply) {
    auto* combo = new QComboBox(this);
    combo->setObjectName(QString::fromUtf8(name));
    form_->addRow(label, combo);
    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo, apply] {
      apply(combo->currentData());
      ShowConflicts();
    });
    return combo;
  }

  void AddPaperList() {
    QComboBox* combo = AddList(tr("Paper size"), "PageSize", [this](const QVariant& id) {
      const WORD paper = static_cast<WORD>(id.toUInt());
      driver_.SelectPaper(Work(), paper, Work()->dmPaperWidth, Work()->dmPaperLength);
    });
    // Without the blocker, the first item added would become current, overwrite the paper in the
    // device mode and reach ShowConflicts() while conflict_ and buttons_ are still null.
    const QSignalBlocker blocker(combo);
    for (const Paper& paper : driver_.Papers(Work())) combo->addItem(paper.name, paper.id);
    // The cast makes a negative field match its unsigned id, such as -32768 for 32768. An id not
    // in the list gives index -1: nothing is selected, and the device mode keeps its value until
    // the user picks.
    combo->setCurrentIndex(combo->findData(static_cast<WORD>(Work()->dmPaperSize)));
  }

  void AddSourceList() {
    const std::vector<PaperSource> sources = driver_.Sources();
    if (sources.empty()) return;
    QComboBox* combo = AddList(tr("Paper source"), "InputSlot",
                               [this](const QVariant& id) { driver_.SelectSource(Work(), static_cast<WORD>(id.toUInt())); });
    const QSignalBlocker blocker(combo);
    for (const PaperSource& source : sources) combo->addItem(source.name, source.id);
    combo->setCurrentIndex(combo->findData(static_cast<WORD>(Work()->dmDefaultSource)));
  }

  void AddOptionLists() {
    ppd_file_t* ppd = driver_.Ppd();
    // The position of this walk is kept inside the PPD, so the body must not start another walk
    // over its options.
    for (ppd_option_t* option = ppdFirstOption(ppd); option; option = ppdNextOption(ppd)) {
      const QByteArray keyword = option->keyword;
      if (keyword == "PageSize" || keyword == "PageRegion" || keyword == "InputSlot") continue;
      QComboBox* combo = AddList(QString::fromUtf8(option->text), keyword, [this, keyword](const QVariant& choice) {
        driver_.SetChoice(Work(), keyword, choice.toByteArray());
      });
      const QSignalBlocker blocker(combo);
      const QByteArray current = driver_.Choice(Work(), keyword);
      const QList<QByteArray> setByPrinter = SetByPrinter(keyword);
      for (int i = 0; i < option->num_choices; ++i) {
        const QByteArray choice = option->choices[i].choice;
        // If the printer sets A and B and the current choice is A, A is listed and B is left out;
        // if it is C, both are left out.
        if (choice != current && setByPrinter.contains(choice)) continue;
        combo->addItem(QString::fromUtf8(option->choices[i].text), choice);
      }
      combo->setCurrentIndex(combo->findData(current));
      // A state the printer set is shown as it is; only the printer changes it.
      combo->setEnabled(!setByPrinter.contains(current));
    }
  }

  // The colour section follows the media type chosen in the sheet.
  void AddColourSection(QVBoxLayout* layout) {
    colour_ = new OutputColourSection(this, driver_, Work());
    layout->addWidget(colour_);
    // Connected after the handler from AddList(), so the new media type is already in the device
    // mode when ShowMedia() runs.
    if (auto* media = findChild<QComboBox*>(QString::fromUtf8(MediaOption(driver_))))
      connect(media, &QComboBox::currentIndexChanged, this,
              [this, media] { colour_->ShowMedia(media->currentData().toByteArray()); });
  }

  void AcceptIfSaved() {
    // On failure the sheet stays open and the caller's device mode is untouched; the message
    // stands until the next list change rewrites the label.
    if (!colour_->Save()) {
      conflict_->setText(tr("The colour settings could not be saved."));
      return;
    }
    accept();
  }

  // Choices of the option that the printer sets itself and the user never picks.
  QList<QByteArray> SetByPrinter(const QByteArray& keyword) const {
    QList<QByteArray> choices = driver_.PpdFile().Attribute("ZarnoSetByPrinter", keyword).simplified().split(' ');
    // An absent attribute splits into one empty entry, which would otherwise match an empty
    // current choice and disable its list.
    choices.removeAll(QByteArray());
    return choices;
  }

  void ShowConflicts() {
    const bool conflicting = driver_.Mark(Work()) > 0;
    conflict_->setText(conflicting ? tr("These settings cannot be used together.") : QString());
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(!conflicting);
  }

  const PpdDriver& driver_;
  // Sized once and never resized, because Work() hands out pointers into it, one of them to the
  // colour section.
  std::vector<char> edited_;
  QFormLayout* form_ = nullptr;
  QLabel* conflict_ = nullptr;
  QDialogButtonBox* buttons_ = nullptr;
  OutputColourSection* colour_ = nullptr;
};

}  // namespace

bool ShowPropertySheet(QWidget* owner, const PpdDriver& driver, DEVMODEW* devMode) {
  PropertySheet sheet(owner, driver, devMode);
  if (sheet.exec() != QDialog::Accepted) return false;
  std::memcpy(devMode, sheet.Edited(), kDevModeSize);
  return true;
}
