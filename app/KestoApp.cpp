/*
 * Runs the program's start-up and shutdown and holds the objects that live for the whole run.
 * InitInstance goes through fixed stages: resources, command line, single-instance control,
 * per-user folders, settings, start folder, printer and main window. A stage that fails leaves
 * through EndStartup, mostly by way of FailStartup, which shows the error first. The stages pass
 * results on through members such as m_strIniPath and m_strCurrentFolder, so their order matters.
 * Hand-overs from later starts and termination requests can arrive in the middle of start-up and
 * are then kept until it can deal with them.
 */
#include "app/KestoApp.h"

#include "app/ErrorReport.h"
#include "app/FileUtils.h"
#include "app/HelpFile.h"
#include "app/Language.h"
#include "app/NetworkTreePath.h"
#include "app/PathParts.h"
#include "app/PrinterServices.h"
#include "app/ResString.h"
#include "app/SettingsFile.h"
#include "app/TreePath.h"
#include "app/WindowsVersion.h"
#include "catalogue/KestoDoc.h"
#include "imaging/SplashWnd.h"
#include "mainwnd/MainFrame.h"
#include "platform/instance/SingleInstance.h"
#include "platform/netbios/NetBios.h"
#include "platform/process/TerminationSignals.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/ResourceWidgets.h"
#include "platform/shell/PrivateFolder.h"
#include "platform/shell/Volumes.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

#include <cstdlib>
#include <locale>
#include <utility>

CKestoApp theApp;

namespace {

// Counts the end mark, so the longest text that fits has 259 characters.
constexpr int kPathCapacity = 260;
constexpr int kNetBiosSessions = 16;
constexpr int kNetBiosNames = 16;

void UseUserLocale() {
  try {
    std::locale::global(std::locale(""));
  } catch (const std::runtime_error&) {
    // An unknown locale in the environment leaves the classic one.
  }
}

// Top one first, as Escape would close each: a dialog's own bookkeeping on closing runs (the
// preview keeps its placement, the zoom dialog gives back the zoom it was trying).
void DismissModalDialogs() {
  // Each round looks up the active modal widget afresh, because closing one dialog uncovers the
  // one below it.
  while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
    dialog->reject();
    // A dialog that refuses to close would otherwise keep this loop running forever.
    if (QApplication::activeModalWidget() == dialog) return;
  }
}

bool ContainsIgnoringCase(const QString& text, const QString& part) {
  // QString::contains finds an empty text in every string, so without the first test a special
  // folder that does not exist would match every path.
  return !part.isEmpty() && text.contains(part, Qt::CaseInsensitive);
}

}  // namespace

CKestoApp::CKestoApp() = default;
// ExitInstance leaves null pointers behind, so this second call after a normal exit has nothing
// left to close.
CKestoApp::~CKestoApp() { ExitInstance(); }

CMainFrame* CKestoApp::MainFrame() const { return mainFrame_.get(); }

CKestoDoc* CKestoApp::PrintDocument() {
  CMainFrame* frame = MainFrame();
  return frame && frame->ThumbView() ? Document() : nullptr;
}

PrinterServices& CKestoApp::Printers() { return printers_ ? *printers_ : SystemPrinterServices(); }

NetBiosAdapter& CKestoApp::NetBios() {
  if (netBios_) return *netBios_;
  // Made only when a network launch path needs it and no replacement was set, then kept for later
  // calls.
  if (!systemNetBios_) systemNetBios_ = std::make_unique<NmbLookupAdapter>();
  return *systemNetBios_;
}

BOOL CKestoApp::InitInstance(const QStringList& arguments) {
  UseUserLocale();
  // A name set beforehand through SetExeName is kept. It must be settled before
  // AcquireInstanceControl, which identifies the instance by it.
  if (m_strExeName.isEmpty()) m_strExeName = QFileInfo(QCoreApplication::applicationFilePath()).baseName();
  // Messages take their texts from the library, so this comes before anything that may call
  // ReportError.
  if (!LoadResourceLibrary()) {
    ReportMissingResourceLibrary();
    return EndStartup(FALSE);
  }
  if (GetWindowsClass() == 1) return FailStartup({4, {}});
  if (GetWindowsVersionCode() == 2) m_nProgressInset = 14;
  m_strAppTitle = LoadResString(kAppTitleStringId);

  // The command line is read first: a later start hands its file to the running instance.
  if (const uint16_t error = ReadLaunchMode(arguments)) return FailStartup({error, {}});
  if (!AcquireInstanceControl()) return EndStartup(FALSE);
  if (const StartupError error = PreparePerUserFolders(); error.number) return FailStartup(error);
  LoadSettings();
  // Needs the path that PreparePerUserFolders has set; error 6 is shown when the settings volume
  // is short of space.
  if (!HasEnoughDiskSpace(m_strIniPath)) return FailStartup({6, {}});
  // Launch mode 2, a file on the command line, starts in that file's folder; mode 1 follows the
  // stored start rule.
  if (const uint16_t error = ResolveStartFolder(m_nLaunchMode == 2 ? 1 : 0))
    return FailStartup({error, QStringLiteral("005")});

  splash_ = std::make_unique<CSplashWnd>();
  splash_->Show();
  if (!Printers().AnySupportedPrinter()) return FailStartup({16, {}});
  // Runs after the check above, so at least one supported printer was reported before a name is
  // chosen.
  ChooseCurrentPrinter();
  if (!CreateMainWindow()) return EndStartup(FALSE);
  m_strHelpFilePath = HelpFilePathFor(GetLanguageCode());
  Printers().StartupFormCleanup(m_strAppTitle);
  return EndStartup(TRUE);
}

// False when this start ends here: its job went to the running instance, or there is no
// telling whether one runs (reported when no private place for the lock exists).
bool CKestoApp::AcquireInstanceControl() {
  instance_ = std::make_unique<SingleInstance>(m_strExeName);
  const SingleInstance::Outcome instance = instance_->Acquire(m_nLaunchMode == 2 ? m_strLaunchFile : QString());
  if (instance == SingleInstance::Outcome::Unavailable) {
    // Reported here and not through FailStartup, because the caller ends start-up itself for every
    // false result.
    ReportError(ErrorCode(1), QStringLiteral("003"));
    return false;
  }
  if (instance == SingleInstance::Outcome::Activated) handedToRunningInstance_ = true;
  if (instance != SingleInstance::Outcome::First) return false;
  // Both handlers test mainFrame_, since signals can arrive before the window exists. A bare
  // activation is then dropped, as the window is about to show anyway, while a file is queued.
  QObject::connect(instance_.get(), &SingleInstance::activationRequested, [this](const QByteArray& token) {
    if (mainFrame_) mainFrame_->BringToFront(token);
  });
  QObject::connect(instance_.get(), &SingleInstance::fileHandedOver, [this](const QString& path, const QByteArray& token) {
    if (mainFrame_) {
      mainFrame_->TakeHandedOverFile(path, token);
    } else {
      filesHandedOverEarly_.append({path, token});
    }
  });
  return true;
}

int CKestoApp::ExitStatusOfEndedStart() const { return handedToRunningInstance_ ? EXIT_SUCCESS : EXIT_FAILURE; }

void CKestoApp::ExitInstance() {
  // The order matters: the window goes while its document still exists, and the instance control
  // goes last, so that a new start cannot become the first instance before this one has closed its
  // window.
  splash_.reset();
  mainFrame_.reset();
  document_.reset();
  instance_.reset();
}

void CKestoApp::OnTerminationRequest() {
  if (m_bStartupDone || QApplication::activeModalWidget()) {
    EndOnTerminationRequest();
  } else {
    // EndStartup picks this flag up once start-up has succeeded; a failed start ends the process
    // anyway.
    terminationRequested_ = true;
  }
}

void CKestoApp::EndOnTerminationRequest() {
  // Dialogs close before the state is saved, so that what they store on closing is part of it.
  DismissModalDialogs();
  if (mainFrame_) mainFrame_->SaveStateToSettings();
  // Without a main window the start did not finish.
  EndProcessNow(mainFrame_ ? 0 : 1);
}

bool CKestoApp::LoadResourceLibrary() {
  const QString code = GetLanguageCode();
  std::unique_ptr<ResourceLibrary> library = loadResources_ ? loadResources_(code) : ResourceLibrary::Load(code);
  if (!library) return false;
  SetCurrentResources(std::move(library));
  return true;
}

// Returns 0 or an error number. No argument gives mode 1, a single non-empty one gives mode 2, and
// more than one, or an empty one, is error 11.
uint16_t CKestoApp::ReadLaunchMode(const QStringList& arguments) {
  if (arguments.isEmpty()) {
    m_nLaunchMode = 1;
    return 0;
  }
  if (arguments.size() > 1 || arguments.first().isEmpty()) return 11;
  m_nLaunchMode = 2;
  // A relative path is taken from where the program was started.
  const QFileInfo launchFile(arguments.first());
  m_strLaunchFile = launchFile.isRelative() ? launchFile.absoluteFilePath() : arguments.first();
  return 0;
}

// Sets m_strWorkDir and m_strIniPath. With a base of "/home/u/data" they become
// "/home/u/data/Temp/Vardeno/Temp" and "/home/u/data/Temp/Vardeno/iniFile/Vardeno.ini". Number 0
// means success; otherwise the detail tells which step failed: 001 the base folder lookup, 002
// creating a folder, 004 a work folder that is not private.
CKestoApp::StartupError CKestoApp::PreparePerUserFolders() {
  QString base;
  const QString valueName = GetWindowsClass() == 2 ? QStringLiteral("Local Settings") : QStringLiteral("Local AppData");
  if (!ReadRegistryString(base, RegistryRoot::CurrentUser, kShellFoldersKey, valueName, kPathCapacity))
    return {1, QStringLiteral("001")};
  const QString programFolder = base + "/Temp/Vardeno";
  m_strWorkDir = programFolder + "/Temp";
  const QString settingsFolder = programFolder + "/iniFile";
  if (!CreateFolderPath(programFolder) || !CreateFolderPath(settingsFolder)) return {1, QStringLiteral("002")};
  // Copies of the user's pictures are nobody else's business: a work folder someone else could
  // enter, or had planted before, is not used.
  switch (MakePrivateFolder(m_strWorkDir)) {
    case FolderPrivacy::Private: break;
    case FolderPrivacy::Unusable: return {1, QStringLiteral("002")};
    case FolderPrivacy::NotAFolder:
    case FolderPrivacy::OtherOwner:
    case FolderPrivacy::WrongMode: return {1, QStringLiteral("004: ") + m_strWorkDir};
  }
  m_strIniPath = settingsFolder + "/Vardeno.ini";
  return {};
}

void CKestoApp::LoadSettings() {
  ResetSettings(&m_settings);
  if (!FileExists(m_strIniPath)) {
    ApplyDefaultSettings(&m_settings);
  } else if (!ReadSettingsFile(m_strIniPath, &m_settings)) {
    // Clears whatever a failed read may have filled in. ApplyDefaultSettings does not touch the
    // launcher lists, so only this reset empties them.
    ResetSettings(&m_settings);
    ApplyDefaultSettings(&m_settings);
  }
}

uint16_t CKestoApp::ResolveStartFolder(int fromFile) {
  return fromFile ? ResolveLaunchFileFolder() : ResolveFixedOrLastFolder();
}

// A usable fixed folder under rule 1 gets a freshly computed tree path. The last folder comes with
// the tree path stored beside it, which is accepted only if it contains the folder, so that the
// two cannot point to different places.
uint16_t CKestoApp::ResolveFixedOrLastFolder() {
  AppSettings& s = m_settings;
  bool usable;
  if (s.startRule != 0) {
    usable = !s.fixedFolder.isEmpty() && IsFolderPath(s.fixedFolder);
    if (usable && s.startRule == 1) {
      m_strCurrentFolder = s.fixedFolder;
      return ComputeTreePath();
    }
  } else {
    // Paths are case-sensitive here: compared without case, but never rewritten in lower case.
    usable = !s.lastFolder.isEmpty() && !s.lastTreePath.isEmpty() && ContainsIgnoringCase(s.lastTreePath, s.lastFolder);
  }
  // Fills the last folder and its tree path as well, so the two assignments below read valid
  // values.
  if (!usable) ResetStartFolder(&s, CSIDL_PERSONAL);
  m_strCurrentFolder = s.lastFolder;
  m_strTreePath = s.lastTreePath;
  return 0;
}

uint16_t CKestoApp::ResolveLaunchFileFolder() {
  const QString name = GetFileNamePart(m_strLaunchFile);
  const QString folder = GetFolderPart(m_strLaunchFile);  // the launch file's path is absolute
  // A file directly under the root has an empty folder part.
  m_strCurrentFolder = folder.isEmpty() ? QStringLiteral("/") : folder;

  // A network path is split into server and rest: "//srv/share/a" gives the server "srv" and the
  // rest "share/a".
  if (m_strCurrentFolder.startsWith("//")) {
    const QString share = m_strCurrentFolder.mid(2);
    const qsizetype slash = share.indexOf('/');
    const QString server = slash < 0 ? share : share.left(slash);
    const QString rest = slash < 0 ? QString() : share.mid(slash + 1);
    const QString launchFolder = m_strCurrentFolder;
    if (ResetNetBios(0, kNetBiosSessions, kNetBiosNames)) TryServerNames(server, rest, name);
    // TryServerNames reports success only by changing m_strCurrentFolder. If it is unchanged, the
    // path as given may still work, so it is tested before error 11 is returned.
    const bool resolved = m_strCurrentFolder != launchFolder;
    if (!resolved && !(FileExists(m_strLaunchFile) && IsFolderPath(m_strCurrentFolder))) return 11;
  }
  // Tested after the server lookup, which may have replaced m_strLaunchFile.
  if (!IsImageFile(m_strLaunchFile)) return 10;
  return ComputeTreePath();
}

// Looks for the launch file under each name the server answers to. The first name under which both
// file and folder exist replaces m_strCurrentFolder and m_strLaunchFile together; if none fits,
// both stay as they were.
void CKestoApp::TryServerNames(const QString& server, const QString& rest, const QString& name) {
  if (!ResolveServerNames(0, server)) return;
  for (const QString& serverName : m_serverNames) {
    // The answer comes from the network: only a plain name may become part of a path.
    const std::optional<QString> plainName = ServerNameOf(serverName);
    if (!plainName) continue;
    const QString folder = "//" + *plainName + '/' + rest;
    const QString file = folder + '/' + name;
    if (FileExists(file) && IsFolderPath(folder)) {
      m_strCurrentFolder = folder;
      m_strLaunchFile = file;
      return;
    }
  }
}

// Turns m_strCurrentFolder into the path of its item in the folder tree. Folders matching the
// desktop or documents folder are used as they are, remote mounts go below the network item, and
// other mounted folders below the computer item. An empty result is error 11.
uint16_t CKestoApp::ComputeTreePath() {
  QString folder = m_strCurrentFolder;
  // Drops a closing slash, "/mnt/a/" becoming "/mnt/a", but keeps the root "/" whole.
  if (folder.size() > 1 && folder.endsWith('/')) folder.chop(1);
  if (ContainsIgnoringCase(folder, GetSpecialFolderPath(CSIDL_DESKTOP)) ||
      ContainsIgnoringCase(folder, GetSpecialFolderPath(CSIDL_PERSONAL))) {
    m_strTreePath = folder;
  } else {
    const std::optional<MountEntry> volume = MountHolding(folder);
    // Without a known volume or an existing folder there is no branch to choose, so the plain path
    // is kept.
    if (!volume || !IsFolderPath(folder)) {
      m_strTreePath = folder;
    } else if (DriveTypeOfFsType(volume->fsType) == DRIVE_REMOTE) {
      QString network;
      GetNetworkTreePath(folder, network);
      m_strTreePath = JoinTreePath(kNetworkTreeItem, kEntireNetworkPrefix + WithoutLeadingSeparators(network));
    } else {
      m_strTreePath = JoinTreePath(kComputerTreeItem, folder);
    }
  }
  return m_strTreePath.isEmpty() ? 11 : 0;
}

BOOL CKestoApp::ResetNetBios(int adapter, int sessions, int names) {
  return NetBios().Reset(adapter, sessions, names) ? TRUE : FALSE;
}

BOOL CKestoApp::ResolveServerNames(int adapter, const QString& server) {
  // The call name is exactly 16 bytes: longer names are cut and shorter ones filled with zeros, so
  // "srv" gets 13 of them. The cut also keeps the fill count from going negative.
  QByteArray callName = server.toLocal8Bit().left(16);
  callName.append(QByteArray(16 - callName.size(), '\0'));
  QByteArray status;
  if (!NetBios().AdapterStatus(adapter, callName, status, kAdapterStatusBufferSize)) return FALSE;
  // Names are added to those of earlier calls, and TryServerNames goes through the whole list.
  m_serverNames += NamesOfAdapterStatus(status);
  return TRUE;
}

// Prefers the printer already chosen, then the system's default, then the first supported local
// one. If none is supported the name stays empty.
void CKestoApp::ChooseCurrentPrinter() {
  PrinterServices& printers = Printers();
  if (!m_strPrinterName.isEmpty() && printers.IsSupportedPrinter(m_strPrinterName)) return;
  m_strPrinterName.clear();
  const QString defaultPrinter = printers.DefaultPrinter().left(kPathCapacity - 1);
  if (!defaultPrinter.isEmpty() && printers.IsSupportedPrinter(defaultPrinter)) {
    m_strPrinterName = defaultPrinter;
    return;
  }
  for (const QString& name : printers.LocalPrinters()) {
    if (printers.IsSupportedPrinter(name)) {
      m_strPrinterName = name;
      return;
    }
  }
}

bool CKestoApp::CreateMainWindow() {
  // The document gets pointers to these members, not copies, so it sees later changes and must not
  // outlive the application object.
  document_ = std::make_unique<CKestoDoc>(CatalogueContext{&m_settings, &m_nViewMode, &m_strWorkDir, &m_nGridColumns});
  // Needs the document, so it follows its creation.
  InstallCorrectedCopyMaker();
  mainFrame_ = std::make_unique<CMainFrame>(*this);
  if (!mainFrame_->Create()) {
    mainFrame_.reset();
    return false;
  }
  // The lower pane is one launcher row (53 pixels) high until the launcher bar measures itself.
  const bool maximised = m_settings.mainWindow.state == kWindowStateMaximised;
  if (maximised) m_nLowerPaneHeight = 53;
  mainFrame_->setWindowTitle(m_strAppTitle);
  mainFrame_->ShowAtStart(maximised);
  TakeFilesHandedOverEarly();
  return true;
}

// Later starts may hand over files while this one still starts (the splash and start-up
// messages run the event loop); the window takes them once start-up is over.
void CKestoApp::TakeFilesHandedOverEarly() {
  // The list is emptied before anything is scheduled, so no file is opened twice.
  const QList<HandedOverFile> files = std::exchange(filesHandedOverEarly_, {});
  for (const HandedOverFile& file : files) {
    // The window is the timer's context object: if it is destroyed first, Qt drops the call and
    // the captured pointer is never used.
    QTimer::singleShot(0, mainFrame_.get(),
                       [frame = mainFrame_.get(), file] { frame->TakeHandedOverFile(file.path, file.activationToken); });
  }
}

// The camera decoder draws corrected RAW pictures from the document's work copies; it reaches
// them through this hook because imaging knows nothing of the catalogue.
void CKestoApp::InstallCorrectedCopyMaker() {
  CameraRawDecoder* camera = m_imageAccess.CameraRaw();
  if (!camera) return;
  document_->SetCameraDecoder(camera);
  camera->SetCorrectedCopyMaker(
      [this](DrawRequest& request) { return document_ && document_->MakeCorrectedCopy(request); });
}

BOOL CKestoApp::FailStartup(const StartupError& error) {
  // The message comes before EndStartup, so the splash and the instance control are still there
  // while the user reads it.
  ReportError(ErrorCode(error.number), error.detail);
  return EndStartup(FALSE);
}

// Every way out of InitInstance passes here, so the splash is gone and m_bStartupDone is set
// whatever the result. A waiting termination request is honoured only after success, and then this
// call does not return.
BOOL CKestoApp::EndStartup(BOOL result) {
  splash_.reset();
  m_bStartupDone = 1;
  if (result && terminationRequested_) EndOnTerminationRequest();
  return result;
}

void CKestoApp::OnAppAbout() {
  const ResourceLibrary* library = CurrentResources();
  if (!library) return;
  // The main window is the dialog's parent, but the unique_ptr deletes the form first, on the
  // early return as well.
  std::unique_ptr<QWidget> form(CreateFromDialogTemplate(*library, 201, mainFrame_.get()));
  auto* dialog = qobject_cast<QDialog*>(form.get());
  if (!dialog) return;
  if (auto* label = qobject_cast<QLabel*>(FindControl(dialog, 2101))) label->setText(LoadResString(2102));
  if (auto* label = qobject_cast<QLabel*>(FindControl(dialog, 2104)))
    label->setText(LoadResString(2105) + LoadResString(2106));
  dialog->exec();
}

