// Where the screen's profile comes from: colord over D-Bus (a stand-in service on a private bus
// here, answering colord's interface), the _ICC_PROFILE property of a real X server's root
// window, else sRGB.
#include "platform/colour/DisplayProfile.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <xcb/xcb.h>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

constexpr char kColord[] = "org.freedesktop.ColorManager";
constexpr char kDevice[] = "/org/freedesktop/ColorManager/devices/xrandr_DP_1";
constexpr char kProfile[] = "/org/freedesktop/ColorManager/profiles/wide";

// A dbus-daemon of the test's own, listening in a private folder; stopped when it goes.
class PrivateBus {
 public:
  explicit PrivateBus(const QString& folder) {
    const QString config = folder + "/bus.conf";
    testenv::WriteTextFile(config, "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                                   "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">"
                                   "<busconfig><type>session</type><listen>unix:path=" +
                                       QFile::encodeName(folder) +
                                       "/bus</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                                       "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                                       "<allow own=\"*\"/></policy></busconfig>");
    daemon_.start("dbus-daemon", {"--nofork", "--print-address=1", "--config-file=" + config});
    if (daemon_.waitForReadyRead(10000)) address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  }
  ~PrivateBus() {
    daemon_.terminate();
    daemon_.waitForFinished(5000);
  }
  const QString& Address() const { return address_; }

 private:
  QProcess daemon_;
  QString address_;
};

// colord's side of the calls the program makes, for one display output "DP-1" whose profile is
// the file `profileFile`.
class StandInColord : public QDBusVirtualObject {
 public:
  explicit StandInColord(QString profileFile) : profileFile_(std::move(profileFile)) {}
  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    const QVariantList arguments = message.arguments();
    if (message.member() == "FindDeviceByProperty") {
      if (arguments.value(0) == "XRANDR_name" && arguments.value(1) == "DP-1")
        return connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(kDevice))));
      return connection.send(message.createErrorReply("org.freedesktop.ColorManager.NotFound", "no such device"));
    }
    if (message.member() == "GetDevicesByKind")
      return connection.send(message.createReply(QVariant::fromValue(QList<QDBusObjectPath>{})));
    if (message.member() == "Get" && message.path() == kDevice && arguments.value(1) == "Profiles")
      return connection.send(message.createReply(
          QVariant::fromValue(QDBusVariant(QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(kProfile)})))));
    if (message.member() == "Get" && message.path() == kProfile && arguments.value(1) == "Filename")
      return connection.send(message.createReply(QVariant::fromValue(QDBusVariant(profileFile_))));
    return connection.send(message.createErrorReply("org.freedesktop.DBus.Error.UnknownMethod", "not here"));
  }

 private:
  QString profileFile_;
};

// The stand-in runs in a thread of its own: the program's calls block the calling thread.
class StandInService : public QThread {
 public:
  StandInService(QString address, QString profileFile)
      : address_(std::move(address)), profileFile_(std::move(profileFile)) {}
  ~StandInService() override {
    quit();
    wait();
  }
  bool Ready() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return answered_; });
    return registered_;
  }

 protected:
  void run() override {
    StandInColord colord(profileFile_);
    {
      // Every copy of a private connection is gone before it is closed.
      QDBusConnection bus = QDBusConnection::connectToBus(address_, "stand-in colord");
      const bool registered =
          bus.registerVirtualObject("/org/freedesktop/ColorManager", &colord, QDBusConnection::SubPath) &&
          bus.registerService(kColord);
      {
        std::lock_guard lock(mutex_);
        registered_ = registered;
        answered_ = true;
      }
      changed_.notify_all();
      exec();
      bus.unregisterObject("/org/freedesktop/ColorManager");
    }
    QDBusConnection::disconnectFromBus("stand-in colord");
  }

 private:
  QString address_, profileFile_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool answered_ = false, registered_ = false;
};

TEST(DisplayProfile, ColordsProfileForTheOutputIsTakenAndOtherOutputsFindNone) {
  const QString folder = testenv::MakeTempDir("colord");
  const QString profileFile = folder + "/wide display.icc";
  testenv::WriteTextFile(profileFile, IccProfile::DisplayP3().Bytes());
  const PrivateBus bus(folder);
  ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
  StandInService service(bus.Address(), profileFile);
  service.start();
  ASSERT_TRUE(service.Ready());
  {
    const QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), "program");
    const auto profile = ColordDisplayProfile(client, "DP-1");
    ASSERT_TRUE(profile);
    EXPECT_EQ(*profile, IccProfile::DisplayP3());
    EXPECT_FALSE(ColordDisplayProfile(client, "HDMI-2"));
  }
  QDBusConnection::disconnectFromBus("program");
  // Without a bus at all nothing is asked.
  EXPECT_FALSE(ColordDisplayProfile(QDBusConnection("not connected"), "DP-1"));
}

// A real X server of the test's own (Xvfb), its root window's property set as colour tools set it.
class PrivateXServer {
 public:
  PrivateXServer() {
    // No reset when the last client goes: the property outlives the client that set it.
    server_.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0", "320x240x24"});
    if (server_.waitForReadyRead(10000)) display_ = ":" + QString::fromUtf8(server_.readLine()).trimmed();
  }
  ~PrivateXServer() {
    server_.terminate();
    server_.waitForFinished(5000);
  }
  const QString& Display() const { return display_; }

  bool SetRootProperty(const QByteArray& name, const QByteArray& value) const {
    xcb_connection_t* connection = xcb_connect(display_.toLocal8Bit().constData(), nullptr);
    bool set = !xcb_connection_has_error(connection);
    if (set) {
      const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
      std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
          xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(name.size()), name.constData()),
                                nullptr),
          std::free);
      set = atom && !xcb_request_check(connection, xcb_change_property_checked(
                                                       connection, XCB_PROP_MODE_REPLACE, root, atom->atom,
                                                       XCB_ATOM_CARDINAL, 8, uint32_t(value.size()), value.constData()));
    }
    xcb_disconnect(connection);
    return set;
  }

 private:
  QProcess server_;
  QString display_;
};

// What the program, started on the X server, takes for its screen.
QString ScreenProfileOnX(const QString& display) {
  QProcess probe;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("DISPLAY", display);
  environment.insert("QT_QPA_PLATFORM", "xcb");
  probe.setProcessEnvironment(environment);
  probe.start(testenv::BuildDir() + "/bin/pictavo-screen-profile", {});
  probe.waitForFinished(30000);
  return QString::fromUtf8(probe.readAllStandardOutput()).trimmed();
}

TEST(DisplayProfile, OnXTheRootWindowsProfileIsTakenElseSrgb) {
  const PrivateXServer server;
  ASSERT_FALSE(server.Display().isEmpty()) << "Xvfb did not start";
  EXPECT_EQ(ScreenProfileOnX(server.Display()), IccProfile::Srgb().Description());
  ASSERT_TRUE(server.SetRootProperty("_ICC_PROFILE", IccProfile::AdobeRgb().Bytes()));
  EXPECT_EQ(ScreenProfileOnX(server.Display()), IccProfile::AdobeRgb().Description());
  // A property that holds no profile is no profile.
  ASSERT_TRUE(server.SetRootProperty("_ICC_PROFILE", "not a profile"));
  EXPECT_EQ(ScreenProfileOnX(server.Display()), IccProfile::Srgb().Description());
}

}  // namespace
