#pragma once

// The colour part of the driver's property sheet: for the media type chosen in the sheet, the
// output profile the page is converted to (or the PPD's default, or none), its rendering intent
// and black-point compensation. The choices of every media type are kept while the sheet is
// open and saved together when it is accepted.

#include "platform/spooler/InstalledProfiles.h"
#include "platform/spooler/OutputColour.h"

#include <QGroupBox>

class PpdDriver;
class QCheckBox;
class QComboBox;

class OutputColourSection : public QGroupBox {
 public:
  OutputColourSection(QWidget* parent, const PpdDriver& driver, const DEVMODEW* devMode);

  // Shows, and from now on edits, the choice for the media option's choice `media`.
  void ShowMedia(const QByteArray& media);
  // Saves every media type's choice; false when they cannot be written.
  bool Save() const;

 private:
  void AddProfiles();
  void ChoiceChanged();

  const PpdDriver& driver_;
  const DEVMODEW* devMode_;
  OutputColourChoices choices_;
  QByteArray media_;
  std::vector<InstalledProfile> installed_;
  QComboBox* profile_ = nullptr;
  QComboBox* intent_ = nullptr;
  QCheckBox* blackPoint_ = nullptr;
};
