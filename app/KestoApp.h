#pragma once

#include "app/AppSettings.h"
#include "imaging/ImageAccess.h"
#include "platform/base/WinTypes.h"
#include "printing/PrintConfigDlg.h"
#include "printing/PrintJobHost.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class CKestoDoc;
class CMainFrame;
class CSplashWnd;
class NetBiosAdapter;
class PrinterServices;
class ResourceLibrary;
class SingleInstance;
class QWidget;

// The application: the state the whole program shares and the start-up sequence.
class CKestoApp : public PrintJobHost {
 public:
  CKestoApp();
  ~CKestoApp() override;
  CKestoApp(const CKestoApp&) = delete;
  CKestoApp& operator=(const CKestoApp&) = delete;

  // Runs start-up with the command-line arguments after the program name. FALSE ends the
  // program (after reporting the reason, where there is one to report).
  BOOL InitInstance(const QStringList& arguments);
  // The exit status of a process whose InitInstance returned FALSE: success when the start
  // handed its job to the instance already running, failure for every start that failed.
  int ExitStatusOfEndedStart() const;
  // Closes the windows (the main window writes the settings as it goes) and lets another
  // instance start; runs while the application object of the toolkit still exists.
  void ExitInstance();
  // A termination request (a signal) ends the program without asking anything and without
  // waiting on any dialog: the main window's state is written as a confirmed close writes it.
  // While start-up runs the request waits for the main window, unless start-up waits on a
  // message (a failure being reported): then the program ends at once.
  void OnTerminationRequest();

  // 0, or the error number 10 (launch file is no image) or 11 (no usable folder).
  uint16_t ResolveStartFolder(int fromFile);
  void ChooseCurrentPrinter();
  BOOL ResetNetBios(int adapter, int sessions, int names);
  BOOL ResolveServerNames(int adapter, const QString& server);

  // The document, the main window and its grid; false when the window cannot be made.
  bool CreateMainWindow();

  // Command 57664: the about box.
  void OnAppAbout();

  CMainFrame* MainFrame() const;
  // The single-instance control once start-up acquired it; null before.
  SingleInstance* InstanceControl() const { return instance_.get(); }
  CKestoDoc* Document() const { return document_.get(); }
  // The print job's host: the document the main window's grid shows, the image facade, and the
  // printer of the last job that printed.
  CKestoDoc* PrintDocument() override;
  ImageAccess& PrintImages() override { return m_imageAccess; }
  void SetPrinterInUse(const QString& printerName) override { m_strPrinterName = printerName; }
  // The printing system in use: the machine's, or a test's.
  PrinterServices& Printers();
  QString HelpFilePath() const { return m_strHelpFilePath; }
  QString ExeName() const { return m_strExeName; }

  // Replaceable parts of the system, for tests. Not owned; null restores the real ones.
  void SetPrinterServices(PrinterServices* services) { printers_ = services; }
  void SetNetBiosAdapter(NetBiosAdapter* adapter) { netBios_ = adapter; }
  void SetExeName(const QString& name) { m_strExeName = name; }
  void SetHelpFilePath(const QString& path) { m_strHelpFilePath = path; }
  using ResourceLoader = std::function<std::unique_ptr<ResourceLibrary>(const QString& languageCode)>;
  void SetResourceLoader(ResourceLoader loader) { loadResources_ = std::move(loader); }

  int m_bTreeReady = 0;
  int m_bStartupDone = 0;
  int m_bLoading = 0;
  AppSettings m_settings;
  int m_nGridColumns = 0;
  int m_nLaunchMode = 1;
  int m_nLowerPaneHeight = 53;
  int m_nProgressInset = 0;
  QString m_strWorkDir;
  QString m_strLaunchFile;
  QString m_strCurrentFolder;
  QString m_strTreePath;
  QString m_strIniPath;
  ImageAccess m_imageAccess;
  int m_nViewMode = 1;
  int m_bZoomToFit = 1;
  int m_nZoomPercent = 100;
  RECT m_rcZoomView;
  QString m_strPrinterName;
  // Kept for the whole run, so that the printer and the layout carry over between openings.
  CPrintConfigDlg m_printConfigDlg{m_strPrinterName, this};
  QPointer<QWidget> m_pPrintProgressWnd;
  int m_nPrintProgressBase = 0;
  int m_bTreeRetried = 0;
  QStringList m_serverNames;
  QString m_strAppTitle;

 private:
  struct StartupError {
    uint16_t number = 0;
    QString detail;
  };

  bool LoadResourceLibrary();
  uint16_t ReadLaunchMode(const QStringList& arguments);
  StartupError PreparePerUserFolders();
  void LoadSettings();
  uint16_t ResolveFixedOrLastFolder();
  uint16_t ResolveLaunchFileFolder();
  void TryServerNames(const QString& server, const QString& rest, const QString& name);
  uint16_t ComputeTreePath();
  bool AcquireInstanceControl();
  BOOL EndStartup(BOOL result);
  BOOL FailStartup(const StartupError& error);
  [[noreturn]] void EndOnTerminationRequest();
  void InstallCorrectedCopyMaker();
  void TakeFilesHandedOverEarly();
  NetBiosAdapter& NetBios();

  QString m_strExeName;
  QString m_strHelpFilePath;
  PrinterServices* printers_ = nullptr;
  NetBiosAdapter* netBios_ = nullptr;
  ResourceLoader loadResources_;
  std::unique_ptr<NetBiosAdapter> systemNetBios_;
  std::unique_ptr<SingleInstance> instance_;
  bool handedToRunningInstance_ = false;
  // A later start's file with the desktop's activation token it brought.
  struct HandedOverFile {
    QString path;
    QByteArray activationToken;
  };
  QList<HandedOverFile> filesHandedOverEarly_;
  std::unique_ptr<CSplashWnd> splash_;
  // The single-document template: one document, one frame, one view.
  std::unique_ptr<CKestoDoc> document_;
  std::unique_ptr<CMainFrame> mainFrame_;
  bool terminationRequested_ = false;
};

extern CKestoApp theApp;
