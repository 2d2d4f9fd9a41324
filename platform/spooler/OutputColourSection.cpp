/*
 * Edits the colour choices of one queue in memory, one media type at a time. The constructor loads
 * the saved choices and installed profiles, ShowMedia fills the controls from the entry for a
 * media type, and ChoiceChanged writes the user's changes back to that entry. Nothing reaches the
 * disk until Save. The driver and device mode are held by reference and pointer, so both must
 * outlive the section.
 */
#include "platform/spooler/OutputColourSection.h"

#include "platform/spooler/PpdDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QSignalBlocker>

OutputColourSection::OutputColourSection(QWidget* parent, const PpdDriver& driver, const DEVMODEW* devMode)
    : QGroupBox(tr("Colour management"), parent),
      driver_(driver),
      devMode_(devMode),
      choices_(OutputColourStore(driver.Queue()).Choices()),
      installed_(InstalledOutputProfiles()) {
  auto* form = new QFormLayout(this);
  profile_ = new QComboBox(this);
  profile_->setObjectName("outputProfile");
  form->addRow(tr("Output profile"), profile_);
  intent_ = new QComboBox(this);
  intent_->setObjectName("renderingIntent");
  intent_->addItem(tr("Perceptual"), int(RenderingIntent::Perceptual));
  intent_->addItem(tr("Relative colorimetric"), int(RenderingIntent::RelativeColorimetric));
  form->addRow(tr("Rendering intent"), intent_);
  blackPoint_ = new QCheckBox(tr("Black-point compensation"), this);
  blackPoint_->setObjectName("blackPointCompensation");
  form->addRow(blackPoint_);
  // Connected only after all three controls exist and the intents are filled: the first item added
  // becomes current and signals, and ChoiceChanged uses every control.
  connect(profile_, &QComboBox::currentIndexChanged, this, [this] { ChoiceChanged(); });
  connect(intent_, &QComboBox::currentIndexChanged, this, [this] { ChoiceChanged(); });
  connect(blackPoint_, &QCheckBox::toggled, this, [this] { ChoiceChanged(); });
  ShowMedia(driver.Choice(devMode, MediaOption(driver)));
}

// The first entry stands for no choice of the user's: the PPD's profile for the media, if any,
// else the printer's own colour handling.
void OutputColourSection::AddProfiles() {
  profile_->clear();
  const std::optional<OutputColour> ppd = PpdOutputColour(driver_, devMode_, media_);
  // The empty path stored with this entry is what ChoiceChanged recognises as no choice.
  profile_->addItem(ppd ? tr("Printer default (%1)").arg(QFileInfo(ppd->profilePath).fileName())
                        : tr("None: the printer's own colour handling"),
                    QString());
  for (const InstalledProfile& profile : installed_) profile_->addItem(profile.description, profile.path);
}

void OutputColourSection::ShowMedia(const QByteArray& media) {
  // Set before AddProfiles, which asks the PPD for this media's profile.
  media_ = media;
  // Without the blockers, clearing the list would call ChoiceChanged with an empty path and erase
  // the new media's choice before it is looked up.
  const QSignalBlocker profileBlocker(profile_), intentBlocker(intent_), blackPointBlocker(blackPoint_);
  AddProfiles();
  const auto chosen = choices_.find(media);
  // Media without a choice gets an empty path, which findData matches to the first entry, index 0.
  const OutputColour colour = chosen != choices_.end() ? chosen->second : OutputColour{};
  int index = profile_->findData(colour.profilePath);
  // A chosen profile that is no longer among the installed ones is still shown as chosen.
  if (index < 0) {
    profile_->addItem(QFileInfo(colour.profilePath).fileName(), colour.profilePath);
    index = profile_->count() - 1;
  }
  profile_->setCurrentIndex(index);
  intent_->setCurrentIndex(intent_->findData(int(colour.intent)));
  blackPoint_->setChecked(colour.blackPointCompensation);
  intent_->setEnabled(index > 0);
  blackPoint_->setEnabled(index > 0);
}

void OutputColourSection::ChoiceChanged() {
  const QString path = profile_->currentData().toString();
  intent_->setEnabled(!path.isEmpty());
  blackPoint_->setEnabled(!path.isEmpty());
  if (path.isEmpty()) {
    // Erasing the entry, rather than storing an empty path, lets the PPD's profile apply again.
    choices_.erase(media_);
    return;
  }
  choices_[media_] = {path, RenderingIntent(intent_->currentData().toInt()), blackPoint_->isChecked()};
}

bool OutputColourSection::Save() const { return OutputColourStore(driver_.Queue()).Save(choices_); }
