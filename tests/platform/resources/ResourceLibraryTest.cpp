/*
 * Loads the resource library of each language and checks what can be taken from it: strings,
 * dialog templates, menus, bitmaps, icons and cursors. Templates come out of the library as data
 * and are turned into Qt widgets and menus by separate functions, so the tests follow both steps.
 * Anything that does not exist must come back as a null or empty result that callers can test for.
 */
#include "platform/resources/MenuTemplate.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"
#include "platform/resources/ScaledBitmap.h"

#include <QDialog>
#include <QLabel>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

const char* const kLanguages[] = {"411", "409", "40C", "410", "407", "40A", "412", "804", "419"};
// Each of these must have a text in every language that differs from the English one. A string
// that is meant to stay the same, such as the product name 5046, cannot be listed here.
const uint32_t kErrorStrings[] = {5013, 5014, 5015, 5016, 5020, 5021, 5043, 5183, 5192, 5019, 5191,
                                  5185, 5001, 5195, 5017, 5018, 5000, 5044, 5176, 5189, 5186, 5187};

TEST(ResourceLibrary, EveryLanguageLoadsWithItsOwnTexts) {
  const std::unique_ptr<ResourceLibrary> english = ResourceLibrary::Load("409");
  ASSERT_NE(english, nullptr);
  for (const char* code : kLanguages) {
    const std::unique_ptr<ResourceLibrary> library = ResourceLibrary::Load(code);
    ASSERT_NE(library, nullptr) << code;
    EXPECT_EQ(library->LanguageCode(), code);
    EXPECT_EQ(library->String(5046), "Pictavo") << code;
    for (uint32_t id : kErrorStrings) {
      EXPECT_FALSE(library->String(id).isEmpty()) << code << " " << id;
      // English is the reference and would only be compared with itself.
      if (QString(code) != "409") {
        EXPECT_NE(library->String(id), english->String(id)) << code << " " << id;
      }
    }
  }
}

TEST(ResourceLibrary, MissingLibrariesAndStringsAreReportedAsMissing) {
  EXPECT_EQ(ResourceLibrary::Load("413"), nullptr);
  // 409 loads on its own, but not with a path in front: the code must not lead to another folder.
  EXPECT_EQ(ResourceLibrary::Load("../409"), nullptr);
  const std::unique_ptr<ResourceLibrary> library = ResourceLibrary::Load("409");
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(library->String(4242), "");
  EXPECT_TRUE(library->DialogTemplate(4242).isEmpty());
  // The missing template carries through: an empty template gives no widget, not an empty dialog.
  EXPECT_EQ(CreateFromDialogTemplate(*library, 4242, nullptr), nullptr);
}

TEST(ResourceLibrary, DialogTemplatesCarryTheirControlsAndTheLanguagesTexts) {
  const std::unique_ptr<ResourceLibrary> library = ResourceLibrary::Load("407");
  ASSERT_NE(library, nullptr);
  // Without a parent nothing in Qt owns the widget, so the unique_ptr has to delete it, controls
  // included.
  std::unique_ptr<QWidget> about(CreateFromDialogTemplate(*library, 201, nullptr));
  ASSERT_NE(about, nullptr);
  EXPECT_NE(qobject_cast<QDialog*>(about.get()), nullptr);
  EXPECT_EQ(about->windowTitle(), "Über Pictavo");
  EXPECT_NE(qobject_cast<QLabel*>(FindControl(about.get(), 2101)), nullptr);
  EXPECT_NE(qobject_cast<QLabel*>(FindControl(about.get(), 2104)), nullptr);
  // An id the dialog does not have gives null, which shows that the two lookups above found real
  // controls.
  EXPECT_EQ(FindControl(about.get(), 2105), nullptr);
}

TEST(ResourceLibrary, MenusBecomeQtMenusWithCommandIds) {
  const std::unique_ptr<ResourceLibrary> library = ResourceLibrary::Load("409");
  ASSERT_NE(library, nullptr);
  const std::vector<MenuNode> popups = ParseMenuTemplate(library->MenuTemplate(2011));
  ASSERT_EQ(popups.size(), 1u);
  QMenu menu;
  // Passes the children of the single popup, so that its entries stand directly in the menu and
  // not in a submenu.
  FillMenu(&menu, popups[0].children);
  QList<int> commands;
  for (const QAction* action : menu.actions()) {
    // Separators are actions too but carry no command id, and would add a 0 to the list.
    if (!action->isSeparator()) commands << action->data().toInt();
  }
  EXPECT_EQ(commands, (QList<int>{10022, 10023, 10024, 10025, 10026, 10027, 10028}));
  EXPECT_EQ(menu.actions().at(0)->text(), "&Large Thumbnails");
}

TEST(ResourceLibrary, MenuScriptsWithShortcutsAndMalformedOnes) {
  // Two blanks of indentation make one level, and the text after the bar is the shortcut, with the
  // blanks around it dropped. The last popup starts again at the left edge, so it becomes a second
  // top-level node.
  const std::vector<MenuNode> nodes = ParseMenuTemplate(
      "popup &File\n  item 10001 &Open | Ctrl+O\n  popup &Recent\n    item 10002 One\n  separator\n"
      "popup &Help\n  item 57664 &About\n");
  ASSERT_EQ(nodes.size(), 2u);
  ASSERT_EQ(nodes[0].children.size(), 3u);
  EXPECT_EQ(nodes[0].children[0].shortcut, "Ctrl+O");
  EXPECT_EQ(nodes[0].children[0].text, "&Open");
  EXPECT_EQ(nodes[0].children[1].children.at(0).commandId, 10002);
  EXPECT_EQ(nodes[0].children[2].kind, MenuNode::Kind::Separator);
  QMenu menu;
  FillMenu(&menu, nodes[0].children);
  EXPECT_EQ(menu.actions().at(0)->shortcut(), QKeySequence("Ctrl+O"));

  // The item is indented by four blanks where only two are allowed below a top-level popup. One
  // bad line discards the whole script, even the popup before it that was well formed.
  EXPECT_TRUE(ParseMenuTemplate("popup A\n    item 1 too deep\n").empty());
  EXPECT_TRUE(ParseMenuTemplate("item x no number\n").empty());
  EXPECT_TRUE(ParseMenuTemplate("frobnicate\n").empty());
}

TEST(ResourceLibrary, BitmapsIconsAndCursors) {
  const std::unique_ptr<ResourceLibrary> library = ResourceLibrary::Load("409");
  ASSERT_NE(library, nullptr);
  const QImage plain = LoadResourceBitmap(*library, 588).toImage();
  ASSERT_EQ(plain.size(), QSize(24, 24));
  // The mask drops the alpha byte, so that only the colour is compared.
  EXPECT_EQ(plain.pixel(0, 0) & 0xFFFFFF, 0xFF00FFu);  // magenta marks what is see-through

  // The masked load makes the magenta corner transparent and leaves the centre opaque. Converting
  // to ARGB32 gives both pictures below the same format, which QImage equality also compares.
  const QImage masked = LoadMaskedBitmap(*library, 588).toImage().convertToFormat(QImage::Format_ARGB32);
  EXPECT_EQ(qAlpha(masked.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(masked.pixel(12, 12)), 255);
  // The single picture is the 1x scale of the scaled one, at one device pixel per logical pixel.
  EXPECT_EQ(LoadMaskedBitmap(*library, 588).devicePixelRatio(), 1.0);
  EXPECT_EQ(masked, ScaledBitmap::LoadMasked(*library, 588).ForRatio(1).toImage().convertToFormat(QImage::Format_ARGB32));

  EXPECT_FALSE(LoadResourceIcon(*library, 128).isNull());
  EXPECT_TRUE(LoadResourceIcon(*library, 4242).isNull());
  const QCursor cursor = LoadResourceCursor(*library, 601);
  // A hot spot left to Qt's default would be the centre, (16, 16) for this size; 18 shows that it
  // comes from the resource.
  EXPECT_EQ(cursor.hotSpot(), QPoint(16, 18));
  EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));
}

}  // namespace
