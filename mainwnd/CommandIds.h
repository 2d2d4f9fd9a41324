#pragma once

// The number of every command of the main window and of the preview, and of the bars' buttons
// that run them. Each number is written here only; see mainwnd/CommandRegistry.h for adding one.
namespace cmd {
// Main window: menu, toolbar, accelerators, the grid's context menus and the lower pane.
inline constexpr int kTurnBack = 10003;
inline constexpr int kTurnOn = 10004;
inline constexpr int kCorrect = 10005;
inline constexpr int kRevert = 10006;
inline constexpr int kPrint = 10015;
inline constexpr int kPreview = 10016;
inline constexpr int kImageInfo = 10017;
inline constexpr int kSettings = 10018;
inline constexpr int kSelectAll = 10019;
inline constexpr int kSelectNone = 10020;
inline constexpr int kLowerPane = 10021;
inline constexpr int kThumbLarge = 10022;  // sizes 0, 1, 2 follow in order
inline constexpr int kThumbMedium = 10023;
inline constexpr int kThumbSmall = 10024;
inline constexpr int kSortByName = 10025;  // sort orders 0 … 3 follow in order
inline constexpr int kSortByExtension = 10026;
inline constexpr int kSortBySize = 10027;
inline constexpr int kSortByDate = 10028;
inline constexpr int kRefresh = 10029;
inline constexpr int kPosterApp = 10030;
inline constexpr int kHelp = 10032;
inline constexpr int kPrinterWebInfo = 10033;
inline constexpr int kPrinterHelp = 10034;
inline constexpr int kLauncherEdit = 10035;
inline constexpr int kFolderMode = 10041;
inline constexpr int kConvert = 10045;
inline constexpr int kRemove = 10046;
inline constexpr int kUndoRemove = 10047;
inline constexpr int kFilePrint = 0xE107;
inline constexpr int kAbout = 0xE140;
inline constexpr int kToolbar = 0xE800;
inline constexpr int kStatusBar = 0xE801;
// Launcher entries 0 … 9, from its cascades.
inline constexpr int kFirstLauncherEntry = 14000;
inline constexpr int kLastLauncherEntry = 14009;
// Every program button of the launcher bar; the bar's mouse handling starts the program.
inline constexpr int kLauncherButton = 10000;
// The picture-taker bar of the lower pane.
inline constexpr int kTakerSelectAll = 2400;
inline constexpr int kTakerSelectNone = 2401;
inline constexpr int kTakerAddToWorkList = 2402;
inline constexpr int kTakerAddAndShow = 2403;

// Preview window: its menu, toolbar, context menu and keys. The turns, the correction and the
// revert share the main window's numbers above.
inline constexpr int kPreviewClose = 10001;
inline constexpr int kPreviewPrint = 10002;
inline constexpr int kPreviewNext = 10007;
inline constexpr int kPreviewPrevious = 10008;
inline constexpr int kPreviewFirst = 10009;
inline constexpr int kPreviewLast = 10010;
inline constexpr int kPreviewZoom = 10012;
inline constexpr int kPreviewZoomCombo = 10013;  // the toolbar's zoom box, not a command
inline constexpr int kPreviewInfo = 10014;
inline constexpr int kPreviewToolbar = 10037;
inline constexpr int kPreviewStatusBar = 10038;
inline constexpr int kPreviewCorrection = 10039;  // the toolbar's check button
inline constexpr int kPreviewSoftProof = 10390;
inline constexpr int kPreviewGamutMarks = 10391;
inline constexpr int kPreviewHelp = 57667;
}  // namespace cmd
