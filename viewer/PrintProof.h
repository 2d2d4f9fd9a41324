#pragma once

// What the preview's soft proof simulates: the output profile, rendering intent and black-point
// choice the page of the printer in use would be converted with, for the media its settings
// hold (the print dialog's, or the queue's defaults before the dialog was opened).

#include "platform/colour/ColourTransform.h"
#include "platform/colour/IccProfile.h"

#include <optional>

class CKestoApp;

struct PrintProof {
  IccProfile printer;
  RenderingIntent intent;
  bool blackPointCompensation;
};

// Nullopt when no printer is in use or no readable output profile is set for its media.
std::optional<PrintProof> PrintProofFor(const CKestoApp& app);
