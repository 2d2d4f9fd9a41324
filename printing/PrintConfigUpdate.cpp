// UpdateControls: every control that depends on the driver's settings, set from them.
#include "mainwnd/SpinButtonEx.h"
#include "printing/PrintConfigDlg.h"
#include "printing/PrintOptionLists.h"
#include "printing/PrinterDriver.h"

#include <QAbstractButton>
#include <QDialog>

using namespace pcd;
using namespace zrpd;

namespace {

// What a paper source allows: class 0 borderless printing and list 2225, class 1 list 2225
// only, class 2 neither.
int SourceClass(int32_t flags) {
  // Classes 0 and 1 both need bit 0x40, and 0x100 is tried first: 0x150 gives class 0, 0x50 gives
  // 1, 0x100 alone gives 2.
  if ((flags & 0x100) && (flags & 0x40)) return 0;
  if ((flags & 0x10) && (flags & 0x40)) return 1;
  return 2;
}

constexpr int kBorderlessPictures[] = {kOrientation1Borderless, kOrientation2Borderless, kLayout1Borderless,
                                       kLayout2Borderless};
constexpr int kBorderedPictures[] = {kOrientation1Bordered, kOrientation2Bordered, kLayout1Bordered, kLayout2Bordered};
constexpr int kMediaControls[] = {kLabel2219, kCombo2219, kLabel2221, kCombo2221};

}  // namespace

// Works in an order the later steps rely on: the borderless state is read from the driver,
// m_layoutMode is brought into line with it, the radios are set from that, and the mode branches
// near the end override some of what was shown or enabled before. Without a driver or its DevMode
// it touches nothing and answers FALSE.
BOOL CPrintConfigDlg::UpdateControls() {
  if (!m_driver || !m_driver->DevMode()) return FALSE;
  const int sourceClass = SourceClass(m_lists->SourceFlags(CurrentData(kSourceCombo)));
  const int32_t borderless = ReadInt(kBorderless);
  SetChecked(kBorderlessBox, borderless == 3 || borderless == 6);
  SetChecked(kExtensionBox, borderless == 6);
  const bool on = IsChecked(kBorderlessBox);
  // The borderless layout follows the driver, which the property sheet or a failed job may have
  // changed behind the dialog's back: a "fill" radio must never print borderless, nor the reverse.
  if (!on && m_layoutMode == kLayoutBorderless) {
    m_layoutMode = kLayoutFill;
    m_orientOption = 1;
  } else if (on && m_layoutMode != kLayoutBorderless) {
    m_layoutMode = kLayoutBorderless;
    m_scalePercent = 100;
  }
  for (const int id : kBorderlessPictures) Show(id, on);
  for (const int id : kBorderedPictures) Show(id, !on);
  for (const int id : {kOrientation1, kOrientation2}) Enable(id, on);
  // For borderless printing the job makes a form to fit each picture and sets it as the paper, so
  // neither a paper nor another layout can be chosen.
  for (const int id : {kPaperLabel, kPaperCombo, kFillRadio, kFitRadio, kScaleRadio}) Enable(id, !on);
  const bool extension = BorderlessExtensionAllowed();
  Enable(kExtensionBox, extension);
  // Takes back the check that a driver value of 6 has set above; the driver's own value is not
  // written here.
  if (!extension) SetChecked(kExtensionBox, false);

  if (auto* copies = qobject_cast<CSpinButtonEx*>(Control(kCopiesSpin)))
    copies->SetValue(static_cast<float>(std::clamp<int>(m_driver->DevMode()->dmCopies, kMinCopies, kMaxCopies)));
  // No radio stands for borderless, so under it the three keep their last state while disabled.
  if (m_layoutMode != kLayoutBorderless) {
    SetChecked(kFillRadio, m_layoutMode == kLayoutFill);
    SetChecked(kFitRadio, m_layoutMode == kLayoutFit);
    SetChecked(kScaleRadio, m_layoutMode == kLayoutFixedScale);
  }
  const QWidget* scaleRadio = Control(kScaleRadio);
  // A radio left checked under borderless is disabled, so its check alone must not open the scale
  // controls.
  const bool scaleOn = IsChecked(kScaleRadio) && scaleRadio && scaleRadio->isEnabled();
  for (const int id : {kScaleEdit, kScaleLabel, kScaleSpin}) Enable(id, scaleOn);
  if (auto* scale = qobject_cast<CSpinButtonEx*>(Control(kScaleSpin))) scale->SetValue(static_cast<float>(m_scalePercent));

  const int32_t mode = ReadInt(kPanelMode);
  // Where borderless printing is out of reach the orientation pictures show bordered sheets.
  const auto showBorderedOrientations = [this] {
    Show(kOrientation1Borderless, false);
    Show(kOrientation2Borderless, false);
    Show(kOrientation1Bordered, true);
    Show(kOrientation2Bordered, true);
  };
  // Has to run after the pictures were switched by the borderless state, since
  // showBorderedOrientations replaces that choice for classes 1 and 2. Class 1 keeps list 2225 but
  // loses the borderless box.
  const auto applySourceClass = [&] {
    Enable(kLabel2225, sourceClass != 2);
    Enable(kCombo2225, sourceClass != 2);
    Enable(kBorderlessBox, sourceClass == 0);
    if (sourceClass != 0) showBorderedOrientations();
  };
  if (!m_mode2242Supported) {
    SetChecked(kMode2242Box, false);
    Enable(kMode2242Box, false);
    for (const int id : kMediaControls) Enable(id, true);
    Enable(kOption2243Box, true);
    applySourceClass();
  } else if (mode == 1) {
    // Modes 1 and 2 lock these controls whatever the paper source allows, so neither calls
    // applySourceClass.
    for (const int id : {kLabel2225, kCombo2225}) Enable(id, false);
    Enable(kMode2242Box, true);
    SetChecked(kMode2242Box, true);
    for (const int id : kMediaControls) Enable(id, false);
    for (const int id : {kOption2243Box, kBorderlessBox}) Enable(id, false);
  } else if (mode == 2) {
    Enable(kMode2242Box, true);
    SetChecked(kMode2242Box, false);
    for (const int id : kMediaControls) Enable(id, false);
    for (const int id : {kOption2243Box, kLabel2225, kCombo2225, kBorderlessBox}) Enable(id, false);
    showBorderedOrientations();
  } else {
    Enable(kMode2242Box, true);
    SetChecked(kMode2242Box, false);
    for (const int id : kMediaControls) Enable(id, true);
    Enable(kOption2243Box, true);
    applySourceClass();
  }
  // Comes after the branches because those for a supported mode enable the box, and mode 1 checks
  // it. This rule wins: with mode 1 and a class 1 source the box ends unchecked and disabled.
  if (sourceClass == 1 || borderless == 6) {
    SetChecked(kMode2242Box, false);
    Enable(kMode2242Box, false);
  }
  SetChecked(kOption2243Box, ReadInt(kDriverOption) == 1);
  SetChecked(kOrientation1, m_orientOption == 1);
  SetChecked(kOrientation2, m_orientOption != 1);
  return TRUE;
}
