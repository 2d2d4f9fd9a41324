#include "printing/PrintConfigDlg.h"

#include "app/ResString.h"
#include "mainwnd/controls/EditEx.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"
#include "platform/spooler/QueuePpd.h"
#include "platform/spooler/Spooler.h"
#include "platform/zrpdsdk/ZarnoDeviceMode.h"
#include "printing/PrinterDriver.h"
#include "tests/support/WindowDriver.h"
#include "tests/printing/VirtualPrinter.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMap>
#include <QTest>
#include <QTimer>

#include <functional>
#include <map>

#include <gtest/gtest.h>

namespace {

using namespace pcd;
using namespace zrpd;
using vprinter::kPx2400;
using vprinter::kPx4400;

class PrintConfigDlgTest : public ::testing::Test {
 protected:
  // The dialog's resources are loaded once for the whole suite and have to be current before a
  // test opens the dialog.
  static void SetUpTestSuite() { SetCurrentResources(ResourceLibrary::Load("409")); }
  static void TearDownTestSuite() { SetCurrentResources(nullptr); }

  // Opens the dialog and runs `act` inside its modal loop, then presses Escape if the window
  // is still open. Answers DoModal's result.
  int Open(const std::function<void(QDialog&)>& act) {
    // The timer is tied to this local object, so if DoModal returns before the timer fires, the
    // pending call is dropped along with it. Otherwise it would run later with references to
    // locals that are gone.
    QObject guard;
    QTimer::singleShot(0, &guard, [&] {
      QDialog* window = dialog.Window();
      if (!window) return;
      act(*window);
      // `act` may have closed the dialog, so it is asked for its window again before the old
      // pointer is used. Without the Escape, DoModal would keep waiting and the test would hang.
      if (dialog.Window() && window->isVisible()) QTest::keyClick(window, Qt::Key_Escape);
    });
    return dialog.DoModal(nullptr);
  }

  template <typename T = QWidget>
  T* Control(int id) const {
    return qobject_cast<T*>(dialog.Control(id));
  }
  QComboBox* Combo(int id) const { return Control<QComboBox>(id); }
  QAbstractButton* Button(int id) const { return Control<QAbstractButton>(id); }
  // Clicks near the left end, where check boxes and radios have their indicator: a click past
  // their caption misses them.
  void Click(int id) const {
    QAbstractButton* button = Button(id);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
  }
  int32_t DriverInt(int32_t item) const {
    int32_t value = -1;
    return dialog.m_driver->GetItem(item, &value) ? value : -1;
  }
  // Chooses the entry of `combo` with `text` by keyboard, as a user does.
  void Choose(int id, const QString& text) const {
    QComboBox* combo = Combo(id);
    const int target = combo->findText(text);
    ASSERT_GE(target, 0) << text.toStdString();
    combo->setFocus();
    // Each step is a choice of its own: one the driver refuses puts the combo back, so the walk
    // ends when a step no longer moves it.
    while (combo->currentIndex() != target) {
      const int before = combo->currentIndex();
      QTest::keyClick(combo, combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
      if (combo->currentIndex() == before) return;
    }
  }
  QStringList Entries(int id) const {
    QStringList entries;
    for (int i = 0; i < Combo(id)->count(); ++i) entries << Combo(id)->itemText(i);
    return entries;
  }
  QLabel* StatusLine() const { return dialog.Window()->findChild<QLabel*>(kStatusLineName); }
  // What the driver's device mode holds for the setting a combo shows.
  int32_t Held(int comboId) const {
    switch (comboId) {
      case kCombo2219: {
        MediaRecord media{};
        return dialog.m_driver->GetList2219Record(&media) ? media.value : -1;
      }
      case kCombo2221: return dialog.m_driver->GetList2221Id();
      case kSourceCombo: return DriverInt(kPaperSource);
      case kCombo2225: return DriverInt(kRollWidth);
      default: return static_cast<WORD>(dialog.m_driver->PaperSize());
    }
  }
  void ExpectCombosShowWhatTheDriverHolds(const std::string& state) const {
    for (const int id : {kCombo2219, kCombo2221, kSourceCombo, kCombo2225, kPaperCombo})
      EXPECT_EQ(Combo(id)->currentData().toInt(), Held(id)) << state << ", combo " << id;
  }
  // Types `text` into a numeric field and takes the focus away from it.
  void TypeAndLeave(int id, const QString& text) const {
    auto* edit = Control<CEditEx>(id);
    edit->setFocus();
    edit->setText(text);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(edit, &out);
  }

  // Declared before the dialog because members are built in this order and the dialog is
  // constructed from it. Tests also assign it later and expect the next opening to start from the
  // new name.
  QString appPrinter = kPx4400;
  CPrintConfigDlg dialog{appPrinter};
};

TEST_F(PrintConfigDlgTest, FirstOpeningFillsTheListsAndEnterDoesNothing) {
  bool stillOpen = false;
  const int result = Open([&](QDialog& window) {
    QStringList printers;
    for (int i = 0; i < Combo(kPrinterCombo)->count(); ++i) printers << Combo(kPrinterCombo)->itemText(i);
    EXPECT_TRUE(printers.contains(kPx4400));
    EXPECT_TRUE(printers.contains(kPx2400));
    EXPECT_FALSE(printers.contains(vprinter::kOtherMaker));
    EXPECT_EQ(Combo(kPrinterCombo)->currentText(), kPx4400);
    for (const int id : {kCombo2219, kCombo2221, kSourceCombo, kCombo2225, kPaperCombo})
      EXPECT_GT(Combo(id)->count(), 0) << id;
    EXPECT_EQ(Combo(kPaperCombo)->currentData().toInt(), dialog.m_driver->PaperSize());
    EXPECT_EQ(Combo(kCombo2221)->currentData().toInt(), dialog.m_driver->DefaultListValue2221());
    EXPECT_TRUE(Button(kFillRadio)->isChecked());
    EXPECT_FALSE(Button(kBorderlessBox)->isChecked());
    for (const int id : {2208, 2210, 2211, 2213}) EXPECT_TRUE(Control(id)->isVisible()) << id;
    for (const int id : {2207, 2209, 2212, 2214}) EXPECT_FALSE(Control(id)->isVisible()) << id;
    // Enter is tried from a list and from the window itself. The visibility is noted here because
    // Open presses Escape right after, which is also where the IDCANCEL below comes from.
    QTest::keyClick(Combo(kCombo2219), Qt::Key_Return);
    QTest::keyClick(&window, Qt::Key_Enter);
    stillOpen = window.isVisible();
  });
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(dialog.m_snapshot->PrinterName(), kPx4400);
}

TEST_F(PrintConfigDlgTest, BorderlessBoxSwitchesLayoutAndPaperControls) {
  Open([&](QDialog&) {
    // Starting from Fit shows that switching borderless off goes back to Fill, not to the layout
    // in use before.
    Click(kFitRadio);
    EXPECT_EQ(dialog.m_layoutMode, kLayoutFit);
    Click(kBorderlessBox);
    EXPECT_EQ(DriverInt(kBorderless), 3);
    EXPECT_EQ(dialog.m_layoutMode, kLayoutBorderless);
    EXPECT_EQ(dialog.m_scalePercent, 100);
    EXPECT_EQ(dialog.m_driver->PaperSize(), DMPAPER_A4);
    EXPECT_TRUE(Button(kFillRadio)->isChecked());
    for (const int id : {kPaperCombo, kPaperLabel, kFillRadio, kFitRadio, kScaleRadio})
      EXPECT_FALSE(Control(id)->isEnabled()) << id;
    EXPECT_TRUE(Button(kOrientation1)->isEnabled());
    for (const int id : {2207, 2209, 2212, 2214}) EXPECT_TRUE(Control(id)->isVisible()) << id;
    Click(kOrientation2);
    EXPECT_EQ(dialog.m_orientOption, 2);

    Click(kBorderlessBox);
    EXPECT_EQ(DriverInt(kBorderless), 0);
    EXPECT_EQ(dialog.m_layoutMode, kLayoutFill);
    EXPECT_EQ(dialog.m_orientOption, 1);
    EXPECT_TRUE(Button(kOrientation1)->isChecked());
    EXPECT_TRUE(Combo(kPaperCombo)->isEnabled());
    EXPECT_FALSE(Button(kOrientation1)->isEnabled());
  });
}

// The borderless layout follows the driver when something else changed its borderless value
// (the property sheet, a Cancel that restored an older device mode).
TEST_F(PrintConfigDlgTest, LayoutFollowsABorderlessValueChangedElsewhere) {
  Open([&](QDialog&) {
    Click(kBorderlessBox);
    ASSERT_EQ(dialog.m_layoutMode, kLayoutBorderless);
    // The value is changed behind the dialog's back, with no click. UpdateControls alone has to
    // bring the layout, orientation option and radio buttons into line.
    int32_t off = 0;
    dialog.m_driver->SetItem(kBorderless, &off);
    dialog.UpdateControls();
    EXPECT_EQ(dialog.m_layoutMode, kLayoutFill);
    EXPECT_EQ(dialog.m_orientOption, 1);
    EXPECT_TRUE(Button(kFillRadio)->isChecked());

    Click(kScaleRadio);
    int32_t on = 3;
    dialog.m_driver->SetItem(kBorderless, &on);
    dialog.UpdateControls();
    EXPECT_EQ(dialog.m_layoutMode, kLayoutBorderless);
    EXPECT_EQ(dialog.m_scalePercent, 100);
    EXPECT_TRUE(Button(kBorderlessBox)->isChecked());
  });
}

TEST_F(PrintConfigDlgTest, CopiesAndScaleStayWithinTheirRanges) {
  struct Case {
    int field;
    QString typed;
    int expected;
  };
  const Case cases[] = {{kScaleEdit, "700", kMaxScale}, {kScaleEdit, "2", kMinScale}, {kScaleEdit, "250", 250},
                        {kCopiesEdit, "0", kMinCopies}, {kCopiesEdit, "12", 12}};
  Open([&](QDialog&) {
    Click(kScaleRadio);
    EXPECT_TRUE(Control(kScaleEdit)->isEnabled());
    for (const Case& c : cases) {
      TypeAndLeave(c.field, c.typed);
      EXPECT_EQ(Control<CEditEx>(c.field)->text(), QString::number(c.expected)) << c.typed.toStdString();
      // The two fields keep their numbers in different places: the scale in the dialog, the copies
      // in the driver's device mode. Both the corrected text and the held number have to match.
      const int held = c.field == kScaleEdit ? dialog.m_scalePercent : dialog.m_driver->DevMode()->dmCopies;
      EXPECT_EQ(held, c.expected) << c.typed.toStdString();
    }
    Click(kFillRadio);
    EXPECT_FALSE(Control(kScaleEdit)->isEnabled());
  });
}

TEST_F(PrintConfigDlgTest, SourceClassAndPanelModeDecideTheMediaControls) {
  Open([&](QDialog&) {
    Choose(kSourceCombo, "Manual Sheet Feed");
    EXPECT_EQ(DriverInt(kPaperSource), Combo(kSourceCombo)->currentData().toInt());
    // Class 1: list 2225 stays, borderless printing and 2242 do not.
    EXPECT_TRUE(Combo(kCombo2225)->isEnabled());
    EXPECT_FALSE(Button(kBorderlessBox)->isEnabled());
    EXPECT_FALSE(Button(kMode2242Box)->isEnabled());

    Choose(kSourceCombo, "Roll 1");
    EXPECT_TRUE(Button(kBorderlessBox)->isEnabled());
    ASSERT_TRUE(Button(kMode2242Box)->isEnabled());
    // Panel mode 1 takes the media choices away from the user, but its own box has to stay enabled
    // or the mode could not be switched off again.
    Click(kMode2242Box);
    EXPECT_EQ(DriverInt(kPanelMode), 1);
    EXPECT_TRUE(Button(kMode2242Box)->isChecked());
    for (const int id : {kLabel2219, kCombo2219, kLabel2221, kCombo2221, kLabel2225, kCombo2225, kOption2243Box,
                         kBorderlessBox})
      EXPECT_FALSE(Control(id)->isEnabled()) << id;
    Click(kMode2242Box);
    EXPECT_EQ(DriverInt(kPanelMode), 0);
    EXPECT_TRUE(Combo(kCombo2219)->isEnabled());

    Click(kOption2243Box);
    EXPECT_EQ(DriverInt(kDriverOption), Button(kOption2243Box)->isChecked() ? 1 : 0);
  });
}

TEST_F(PrintConfigDlgTest, ComboChoicesReachTheDriver) {
  Open([&](QDialog&) {
    ASSERT_GE(Combo(kCombo2219)->count(), 2);
    Choose(kCombo2219, Combo(kCombo2219)->itemText(1));
    MediaRecord media{};
    ASSERT_TRUE(dialog.m_driver->GetList2219Record(&media));
    EXPECT_EQ(media.value, Combo(kCombo2219)->currentData().toInt());
    ASSERT_GE(Combo(kCombo2221)->count(), 2);
    Choose(kCombo2221, Combo(kCombo2221)->itemText(0));
    EXPECT_EQ(dialog.m_driver->GetList2221Id(), Combo(kCombo2221)->currentData().toInt());
    ASSERT_GE(Combo(kCombo2225)->count(), 2);
    Choose(kCombo2225, Combo(kCombo2225)->itemText(1));
    EXPECT_EQ(DriverInt(kRollWidth), Combo(kCombo2225)->currentData().toInt());
    Choose(kPaperCombo, Combo(kPaperCombo)->itemText(Combo(kPaperCombo)->count() > 1 ? 1 : 0));
    // Casting to WORD keeps an id above 32767 comparable, since a signed 16-bit field would give
    // it back as a negative number.
    EXPECT_EQ(static_cast<WORD>(dialog.m_driver->PaperSize()), Combo(kPaperCombo)->currentData().toInt());
  });
}

// A choice the driver refuses puts the combo back on what the driver keeps and says so: on the
// PX-4400 with A3 chosen, a 10-inch roll cannot be loaded.
TEST_F(PrintConfigDlgTest, ARefusedChoiceSnapsBackAndSaysWhy) {
  Open([&](QDialog&) {
    Choose(kSourceCombo, "Roll 1");
    Choose(kPaperCombo, "A3");
    Choose(kCombo2225, "13 in (329 mm)");
    const int32_t rollBefore = DriverInt(kRollWidth);
    ASSERT_EQ(rollBefore, 329);
    Choose(kCombo2225, "10 in (254 mm)");
    EXPECT_EQ(DriverInt(kRollWidth), rollBefore);
    EXPECT_EQ(Combo(kCombo2225)->currentData().toInt(), rollBefore);
    EXPECT_EQ(StatusLine()->text(), FormatResText(LoadResString(kRefusedChoiceStringId), {"10 in (254 mm)"}));
    ExpectCombosShowWhatTheDriverHolds("after the refused roll width");
    Choose(kPaperCombo, "A4");
    EXPECT_TRUE(StatusLine()->text().isEmpty()) << "an accepted choice clears the status line";
  });
}

// On both printer models, from every paper source and on every roll width: after each choice
// every combo shows what the driver's device mode holds, and each media and paper offered is
// one the driver takes (the paper list follows the roll width, the media list the source).
TEST_F(PrintConfigDlgTest, EveryOfferedChoiceIsTakenAndEveryComboShowsWhatTheDriverHolds) {
  Open([&](QDialog&) {
    for (const QString& printer : {kPx4400, kPx2400}) {
      Choose(kPrinterCombo, printer);
      for (const QString& source : Entries(kSourceCombo)) {
        Choose(kSourceCombo, source);
        ASSERT_EQ(Combo(kSourceCombo)->currentText(), source);
        // A source without rolls leaves the roll width as it is.
        const QStringList rolls = Combo(kCombo2225)->isEnabled() ? Entries(kCombo2225) : QStringList{Combo(kCombo2225)->currentText()};
        for (const QString& roll : rolls) {
          // A4 fits every roll, so the roll width is never refused for the paper.
          Choose(kPaperCombo, "A4");
          Choose(kCombo2225, roll);
          const std::string where = (printer + ", " + source + ", " + roll).toStdString();
          ASSERT_EQ(Combo(kCombo2225)->currentText(), roll) << where;
          ExpectCombosShowWhatTheDriverHolds(where);
          for (const int id : {kCombo2219, kPaperCombo}) {
            for (const QString& entry : Entries(id)) {
              Choose(id, entry);
              const std::string state = where + ", " + entry.toStdString();
              EXPECT_EQ(Combo(id)->currentText(), entry) << "offered but refused: " << state;
              EXPECT_TRUE(StatusLine()->text().isEmpty()) << state;
              ExpectCombosShowWhatTheDriverHolds(state);
            }
          }
        }
      }
    }
  });
}

// In every language each access key of the dialog is its own, every label with one has its
// buddy, and Alt with a label's key goes to the control it names; Alt+P never prints. (The keys
// of buttons press them, which is not tried here: one of them opens the driver's sheet.)
TEST_F(PrintConfigDlgTest, AccessKeysAreUniqueAndGoToTheirControlsInEveryLanguage) {
  for (const char* code : {"409", "407", "40C", "410", "40A", "411", "412", "804", "419"}) {
    SCOPED_TRACE(code);
    SetCurrentResources(ResourceLibrary::Load(code));
    Open([&](QDialog& window) {
      window.activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
      int printPresses = 0;
      QObject::connect(Button(kPrintButton), &QAbstractButton::clicked, [&] { ++printPresses; });
      std::map<QKeySequence, QString> owners;
      std::vector<std::pair<QKeySequence, QWidget*>> targets;
      for (QWidget* widget : window.findChildren<QWidget*>()) {
        QString text;
        QWidget* target = widget;
        if (auto* label = qobject_cast<QLabel*>(widget)) {
          text = label->text();
          target = label->buddy();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
          text = button->text();
        }
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (key.isEmpty()) continue;
        EXPECT_TRUE(owners.emplace(key, text).second)
            << key.toString().toStdString() << ": " << text.toStdString() << " and " << owners[key].toStdString();
        ASSERT_NE(target, nullptr) << "no buddy for " << text.toStdString();
        if (qobject_cast<QLabel*>(widget)) targets.emplace_back(key, target);
      }
      EXPECT_GE(owners.size(), 17u);
      EXPECT_EQ(targets.size(), 7u);
      for (const auto& [key, target] : targets) {
        if (!target->isEnabled()) continue;
        Control(kCancelButton)->setFocus();
        // Keys of every script: the key's own text goes with it.
        const auto keyCode = static_cast<Qt::Key>(key[0].key());
        QTest::sendKeyEvent(QTest::Click, &window, keyCode, QString(QChar(keyCode)).toLower(), Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), target) << key.toString().toStdString();
      }
      QTest::keyClick(&window, Qt::Key_P, Qt::AltModifier);
      EXPECT_EQ(printPresses, 0);
      EXPECT_TRUE(window.isVisible());
    });
  }
  SetCurrentResources(ResourceLibrary::Load("409"));
}

// Cancel puts back the printer and device mode of the last committed state; the next opening
// starts from them and rebuilds the lists for the printer it finds.
TEST_F(PrintConfigDlgTest, CancelAfterAPrinterChangeRestoresThePrinter) {
  Open([&](QDialog&) {
    Choose(kPrinterCombo, kPx2400);
    EXPECT_EQ(dialog.m_driver->PrinterName(), kPx2400);
    EXPECT_GT(Combo(kPaperCombo)->count(), 0);
    Control(kCancelButton)->setFocus();
    Click(kCancelButton);
  });
  EXPECT_EQ(dialog.m_driver->PrinterName(), kPx4400);
  // Cancel swapped the printer under lists built for the other one, so the flag stays set. The
  // next opening rebuilds them and clears it.
  EXPECT_EQ(dialog.m_printerChanged, 1);
  Open([&](QDialog&) {
    EXPECT_EQ(Combo(kPrinterCombo)->currentText(), kPx4400);
    EXPECT_EQ(dialog.m_printerChanged, 0);
    EXPECT_GT(Combo(kCombo2225)->count(), 0);
    dialog.Window()->close();
  });
  EXPECT_EQ(dialog.Window(), nullptr);
}

// The title bar's close runs Cancel: the driver goes back to the snapshot's paper source.
TEST_F(PrintConfigDlgTest, ClosingTheWindowRunsCancel) {
  int32_t sourceBefore = -1;
  const int result = Open([&](QDialog& window) {
    sourceBefore = DriverInt(kPaperSource);
    // Picks an entry other than the current one: index 1 from 0, otherwise 0. The check after it
    // makes sure the driver really changed, or the restored value would prove nothing.
    Choose(kSourceCombo, Combo(kSourceCombo)->itemText(Combo(kSourceCombo)->currentIndex() == 0 ? 1 : 0));
    EXPECT_NE(DriverInt(kPaperSource), sourceBefore);
    window.close();
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(DriverInt(kPaperSource), sourceBefore);
}

// The layout and scale of the last Print come back at the next opening; the printer stays.
TEST_F(PrintConfigDlgTest, ReopeningRestoresTheLayoutOfTheLastPrint) {
  Open([&](QDialog&) {
    Choose(kPrinterCombo, kPx2400);
    Click(kScaleRadio);
    TypeAndLeave(kScaleEdit, "150");
    // Print is what records the layout and scale; Fit is chosen after it and must not be
    // remembered.
    Click(kPrintButton);  // no main window in this test: nothing prints, the dialog stays
    Click(kFitRadio);
  });
  EXPECT_EQ(dialog.m_savedLayout, kLayoutFixedScale);
  Open([&](QDialog&) {
    EXPECT_TRUE(Button(kScaleRadio)->isChecked());
    EXPECT_EQ(Control<CEditEx>(kScaleEdit)->text(), "150");
    EXPECT_EQ(Combo(kPrinterCombo)->currentText(), kPx4400) << "Cancel restored the committed printer";
  });
}

TEST_F(PrintConfigDlgTest, APrinterRemovedSinceTheLastOpeningIsReplaced) {
  const QString gone = "Zarno_PX-2400_gone";
  ASSERT_TRUE(vprinter::AddQueue(gone, "zarno-px2400"));
  appPrinter = gone;
  Open([&](QDialog&) { EXPECT_EQ(dialog.m_driver->PrinterName(), gone); });
  ASSERT_TRUE(vprinter::RemoveQueue(gone));
  // Set inside the callback, because Open skips it when there is no window and the checks in it
  // would then pass unnoticed.
  bool opened = false;
  Open([&](QDialog&) {
    opened = true;
    // The dialog still held the removed name, so the opening has to settle on a printer that is in
    // the list.
    EXPECT_EQ(dialog.m_driver->PrinterName(), Combo(kPrinterCombo)->currentText());
    EXPECT_GT(Combo(kPaperCombo)->count(), 0);
  });
  EXPECT_TRUE(opened);
}

// What the dependent controls must show for a printer state: whether the printer takes the panel
// mode, the class of the chosen paper source (0 borderless and roll widths, 1 roll widths only,
// 2 neither), the panel mode and the borderless value.
struct ControlRules {
  bool mode2242Enabled, mode2242Checked, mediaEnabled, option2243Enabled, rollWidthEnabled, borderlessEnabled,
      borderlessChecked, borderedOrientationShown, borderedLayoutShown;
};

ControlRules RulesFor(bool supports2242, int sourceClass, int32_t panelMode, int32_t borderless) {
  // In modes 1 and 2 the panel decides the media, which locks the media lists, the roll width and
  // borderless printing together. Only mode 1 checks the box, so mode 2 locks them with the box
  // unchecked.
  const bool panelSetsMedia = supports2242 && (panelMode == 1 || panelMode == 2);
  const bool on = borderless == 3 || borderless == 6;
  ControlRules rules{};
  rules.mode2242Enabled = supports2242 && sourceClass != 1 && borderless != 6;
  rules.mode2242Checked = rules.mode2242Enabled && panelMode == 1;
  rules.mediaEnabled = rules.option2243Enabled = !panelSetsMedia;
  rules.rollWidthEnabled = !panelSetsMedia && sourceClass != 2;
  rules.borderlessEnabled = !panelSetsMedia && sourceClass == 0;
  rules.borderlessChecked = on;
  // With borderless on, these controls still show when borderless printing is not open to the
  // user: in panel mode 2, or from a source of class 1 or 2 while the panel leaves the media
  // alone. Panel mode 1 on its own does not bring them back.
  rules.borderedOrientationShown = !on || (supports2242 && panelMode == 2) || (!panelSetsMedia && sourceClass != 0);
  rules.borderedLayoutShown = !on;
  return rules;
}

// Tests bit 0x40 together with 0x100, then with 0x10: 0x548 contains 0x100 and 0x40 and gives 0,
// 0x450 and 0x050 contain 0x10 and 0x40 and give 1, and 0 gives 2. A source with all three bits
// counts as 0 because that test comes first.
int SourceClassOf(int flags) {
  if ((flags & 0x100) && (flags & 0x40)) return 0;
  if ((flags & 0x10) && (flags & 0x40)) return 1;
  return 2;
}

// Every printer variant, every paper source: the controls follow the rules for the state the
// driver is in, and the user-defined size is offered exactly for sources that allow it.
TEST_F(PrintConfigDlgTest, ControlsFollowTheDriverStateOnEveryPrinterAndSource) {
  struct Variant {
    QString queue;
    QString ppd;  // empty: a queue of the fixture
    vprinter::TextReplacements replacements;
    bool supports2242;
  };
  // An unlisted source name falls back to -1 below and stops the test, so a source added to a
  // printer needs an entry here.
  const QMap<QString, int> sourceFlags = {
      {"Roll", 0x548}, {"Roll 1", 0x548}, {"Roll 2", 0x548}, {"Manual Sheet Feed", 0x450}, {"Paper Cassette", 0}};
  // Each added queue replaces one line of its printer's PPD, so the dialog meets that state as a
  // default.
  const Variant variants[] = {
      {kPx4400, {}, {}, true},
      {"Zarno_Panel_On", "zarno-px4400", {{"*DefaultZRPanelMode: 0", "*DefaultZRPanelMode: 1"}}, true},
      {"Zarno_Panel_Locked", "zarno-px4400", {{"*DefaultZRPanelMode: 0", "*DefaultZRPanelMode: 2"}}, true},
      {"Zarno_Borderless", "zarno-px4400", {{"*DefaultZRBorderless: 0", "*DefaultZRBorderless: 3"}}, true},
      {"Zarno_Extension", "zarno-px4400", {{"*DefaultZRBorderless: 0", "*DefaultZRBorderless: 6"}}, true},
      // Roll 2 loses borderless printing and the user-defined size.
      {"Zarno_Roll2_Sheets", "zarno-px4400", {{"*ZarnoSourceFlags Roll2: \"0x548\"", "*ZarnoSourceFlags Roll2: \"0x050\""}}, true},
      {kPx2400, {}, {}, false},
      {"Zarno_2400_Borderless", "zarno-px2400", {{"*DefaultZRBorderless: 0", "*DefaultZRBorderless: 3"}}, false},
  };
  for (const Variant& variant : variants) {
    if (!variant.ppd.isEmpty()) {
      ASSERT_TRUE(vprinter::AddQueue(variant.queue, variant.ppd, variant.replacements));
    }
  }

  Open([&](QDialog&) {
    for (const Variant& variant : variants) {
      const std::string where = variant.queue.toStdString();
      Choose(kPrinterCombo, variant.queue);
      ASSERT_EQ(dialog.m_driver->PrinterName(), variant.queue);
      EXPECT_EQ(dialog.m_mode2242Supported != 0, variant.supports2242) << where;
      QStringList sources;
      for (int i = 0; i < Combo(kSourceCombo)->count(); ++i) sources << Combo(kSourceCombo)->itemText(i);
      ASSERT_FALSE(sources.isEmpty()) << where;
      sources << sources.first();  // back to a source that may allow the user size again
      for (const QString& source : sources) {
        Choose(kSourceCombo, source);
        int flags = sourceFlags.value(source, -1);
        if (variant.queue == "Zarno_Roll2_Sheets" && source == "Roll 2") flags = 0x050;
        ASSERT_GE(flags, 0) << where << " " << source.toStdString();
        // A printer without the panel mode answers -1 here, which the rules treat as 0. Both
        // values are read after the source is chosen, so the rules apply to the state the driver
        // settled on.
        const int32_t panel = std::max(DriverInt(kPanelMode), 0);
        const int32_t borderless = DriverInt(kBorderless);
        const ControlRules rules = RulesFor(variant.supports2242, SourceClassOf(flags), panel, borderless);
        const std::string state = where + " " + source.toStdString() + " panel " + std::to_string(panel) +
                                  " borderless " + std::to_string(borderless);
        EXPECT_EQ(Button(kMode2242Box)->isEnabled(), rules.mode2242Enabled) << state;
        EXPECT_EQ(Button(kMode2242Box)->isChecked(), rules.mode2242Checked) << state;
        for (const int id : {kLabel2219, kCombo2219, kLabel2221, kCombo2221})
          EXPECT_EQ(Control(id)->isEnabled(), rules.mediaEnabled) << state << " control " << id;
        EXPECT_EQ(Button(kOption2243Box)->isEnabled(), rules.option2243Enabled) << state;
        EXPECT_EQ(Combo(kCombo2225)->isEnabled(), rules.rollWidthEnabled) << state;
        EXPECT_EQ(Button(kBorderlessBox)->isEnabled(), rules.borderlessEnabled) << state;
        EXPECT_EQ(Button(kBorderlessBox)->isChecked(), rules.borderlessChecked) << state;
        for (const int id : {2208, 2210}) EXPECT_EQ(Control(id)->isVisible(), rules.borderedOrientationShown) << state;
        for (const int id : {2211, 2213}) EXPECT_EQ(Control(id)->isVisible(), rules.borderedLayoutShown) << state;
        // Bit 0x400 marks sources that take the user-defined size. Roll 2 with 0x050 lacks it, so
        // the entry has to be missing there and to return with the next source that has the bit.
        if (!rules.borderlessChecked) {
          EXPECT_EQ(Combo(kPaperCombo)->findData(DMPAPER_USER) >= 0, (flags & 0x400) != 0) << state;
        }
      }
    }
  });
  for (const Variant& variant : variants)
    if (!variant.ppd.isEmpty()) vprinter::RemoveQueue(variant.queue);
}

// The Properties button opens the driver's own sheet for the dialog's printer; what is accepted
// there reaches the lists and the controls, and a cancelled sheet changes nothing.
TEST_F(PrintConfigDlgTest, PropertiesSheetChangesReachTheDialog) {
  const auto choose = [](QDialog& sheet, const char* option, const QString& text) {
    auto* combo = sheet.findChild<QComboBox*>(option);
    ASSERT_NE(combo, nullptr) << option;
    ASSERT_GE(combo->findText(text), 0) << text.toStdString();
    combo->setCurrentIndex(combo->findText(text));
  };
  Open([&](QDialog&) {
    ASSERT_GE(Combo(kPaperCombo)->findText("US Letter"), 0);
    const int papers = Combo(kPaperCombo)->count();
    QString sheetTitle;
    {
      // The sheet's driver has to exist before the click, since the click does not return until
      // the sheet closes. The inner block ends its life before the next sheet opens.
      ModalDialogDriver sheet("driverPropertySheet", {[&](QDialog& s) {
                                sheetTitle = s.windowTitle();
                                choose(s, "ZRPaperFilter", "Metric sizes");
                                s.reject();
                              }});
      Click(kPropertiesButton);
      EXPECT_EQ(sheet.windowsSeen, 1);
    }
    EXPECT_TRUE(sheetTitle.contains(kPx4400)) << sheetTitle.toStdString();
    EXPECT_EQ(Combo(kPaperCombo)->count(), papers) << "a cancelled sheet changes nothing";
    EXPECT_EQ(DriverInt(kPaperFilter), 511);

    {
      ModalDialogDriver sheet("driverPropertySheet", {[&](QDialog& s) {
                                choose(s, "ZRPaperFilter", "Metric sizes");
                                choose(s, "ZRBorderless", "Borderless");
                                s.accept();
                              }});
      Click(kPropertiesButton);
      EXPECT_EQ(sheet.windowsSeen, 1);
    }
    // 403 is 511 with the bits 0x04, 0x08, 0x20 and 0x40 cleared; the sheet's new choice has
    // reached the device mode.
    EXPECT_EQ(DriverInt(kPaperFilter), 403);
    EXPECT_LT(Combo(kPaperCombo)->findText("US Letter"), 0) << "the paper list was rebuilt with the new filter";
    EXPECT_GE(Combo(kPaperCombo)->findText("A3"), 0);
    EXPECT_TRUE(Button(kBorderlessBox)->isChecked());
    EXPECT_EQ(dialog.m_layoutMode, kLayoutBorderless);
    EXPECT_EQ(dialog.m_driver->PaperSize(), DMPAPER_A4);
    EXPECT_EQ(Combo(kPaperCombo)->currentData().toInt(), DMPAPER_A4);
  });
}

// An opening reads each listed queue's PPD at most once; the next opening reads none and only
// has the scheduler confirm the kept copies.
TEST_F(PrintConfigDlgTest, ReopeningReadsNoPpdAgain) {
  // A queue name of its own ensures that no PPD copy from an earlier test is already kept.
  const QString queue = "Zarno_PX-4400_kept";
  ASSERT_TRUE(vprinter::AddQueue(queue, "zarno-px4400"));
  appPrinter = queue;
  std::vector<PRINTER_INFO_2W> printers;
  ASSERT_TRUE(EnumPrintersW(PRINTER_ENUM_LOCAL, &printers));
  // The counts run on across openings, so the test compares differences. The printers were counted
  // after the queue was added and thus include it in the upper bound.
  const QueuePpd::FetchCounts before = QueuePpd::Counts();
  Open([&](QDialog&) { EXPECT_EQ(dialog.m_driver->PrinterName(), queue); });
  const QueuePpd::FetchCounts first = QueuePpd::Counts();
  EXPECT_GE(first.downloads - before.downloads, 1) << "the new queue's PPD";
  EXPECT_LE(first.downloads - before.downloads, static_cast<int>(printers.size()));
  Open([&](QDialog&) { EXPECT_GT(Combo(kPaperCombo)->count(), 0); });
  const QueuePpd::FetchCounts second = QueuePpd::Counts();
  // An unchanged total means the second opening downloaded nothing, while the rise in
  // confirmations shows it did ask about the copies.
  EXPECT_EQ(second.downloads, first.downloads);
  EXPECT_GT(second.confirmed, first.confirmed);
  vprinter::RemoveQueue(queue);
}

}  // namespace
