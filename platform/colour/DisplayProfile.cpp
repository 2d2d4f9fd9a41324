/*
 * Finds the ICC profile of a display by trying sources in turn: colord over D-Bus, a property of
 * the X root window, then sRGB. The first two answer nullopt on any failure, which lets
 * DisplayProfileOf move on and still end with a profile. ScreenProfile runs this chain once for
 * the primary screen and keeps the answer. The D-Bus and X requests block the calling thread until
 * they are answered or fail.
 */
#include "platform/colour/DisplayProfile.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr char kColord[] = "org.freedesktop.ColorManager";
constexpr char kColordPath[] = "/org/freedesktop/ColorManager";
constexpr int kColordTimeoutMs = 500;

// A timeout or D-Bus error comes back as an error message, which QDBusReply reports as invalid, so
// callers need only check isValid. The limit holds for each call: ColordDisplayProfile makes up to
// four, so a slow service can hold it for nearly two seconds.
QDBusMessage Call(const QDBusConnection& bus, const QString& path, const QString& interface, const QString& method,
                  const QVariantList& arguments) {
  QDBusMessage message = QDBusMessage::createMethodCall(kColord, path, interface, method);
  message.setArguments(arguments);
  return bus.call(message, QDBus::Block, kColordTimeoutMs);
}

// Get wraps the value in a D-Bus variant, which is unwrapped here. A failed call gives an invalid
// QVariant, which the callers' conversions turn into an empty list or an empty string.
QVariant Property(const QDBusConnection& bus, const QString& path, const QString& interface, const QString& name) {
  const QDBusReply<QDBusVariant> reply =
      Call(bus, path, "org.freedesktop.DBus.Properties", "Get", {interface, name});
  return reply.isValid() ? reply.value().variant() : QVariant();
}

std::optional<QString> ColordDisplay(const QDBusConnection& bus, const QString& outputName) {
  const QDBusReply<QDBusObjectPath> named =
      Call(bus, kColordPath, kColord, "FindDeviceByProperty", {QString("XRANDR_name"), outputName});
  if (named.isValid()) return named.value().path();
  const QDBusReply<QList<QDBusObjectPath>> displays = Call(bus, kColordPath, kColord, "GetDevicesByKind", {QString("display")});
  // A single display must be the one meant, whatever its name. With two or more there is no
  // telling, and nullopt is better than another display's profile.
  if (displays.isValid() && displays.value().size() == 1) return displays.value().front().path();
  return std::nullopt;
}

// An X property's bytes, up to IccProfile::kMaxBytes.
std::optional<QByteArray> RootWindowProperty(xcb_connection_t* connection, const QByteArray& name) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  if (!setup) return std::nullopt;
  const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
  // The 1 asks for an existing atom only: a name the server does not know comes back as
  // XCB_ATOM_NONE instead of being created. XCB replies are malloc'd, hence std::free as the
  // deleter.
  const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()),
                            nullptr),
      std::free);
  if (!atom || atom->atom == XCB_ATOM_NONE) return std::nullopt;
  // X counts the requested length in units of 4 bytes: 16 MiB are 4194304 units.
  const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> property(
      xcb_get_property_reply(connection,
                             xcb_get_property(connection, 0, root, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                              uint32_t(IccProfile::kMaxBytes / 4)),
                             nullptr),
      std::free);
  // Format 8 means a list of bytes; a property that does not exist has format 0 and ends here too.
  if (!property || property->format != 8) return std::nullopt;
  return QByteArray(static_cast<const char*>(xcb_get_property_value(property.get())),
                    xcb_get_property_value_length(property.get()));
}

}  // namespace

std::optional<IccProfile> ColordDisplayProfile(const QDBusConnection& bus, const QString& outputName) {
  if (!bus.isConnected()) return std::nullopt;
  const auto device = ColordDisplay(bus, outputName);
  if (!device) return std::nullopt;
  const auto profiles =
      qdbus_cast<QList<QDBusObjectPath>>(Property(bus, *device, "org.freedesktop.ColorManager.Device", "Profiles"));
  // colord lists the default profile first.
  if (profiles.isEmpty()) return std::nullopt;
  const QString file =
      Property(bus, profiles.front().path(), "org.freedesktop.ColorManager.Profile", "Filename").toString();
  if (file.isEmpty()) return std::nullopt;
  return IccProfile::FromFile(QFile::encodeName(file).toStdString());
}

std::optional<IccProfile> XRootWindowProfile(int screenNumber) {
  // The interface is null when Qt runs on another platform, such as Wayland.
  const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  if (!x11 || !x11->connection()) return std::nullopt;
  const QByteArray name = screenNumber == 0 ? QByteArray("_ICC_PROFILE") : "_ICC_PROFILE_" + QByteArray::number(screenNumber);
  const auto bytes = RootWindowProperty(x11->connection(), name);
  // Bytes that are no usable profile also end as nullopt, so the caller still reaches its sRGB
  // fallback.
  return bytes ? IccProfile::FromBytes(*bytes) : std::nullopt;
}

IccProfile DisplayProfileOf(const QScreen& screen) {
  if (auto colord = ColordDisplayProfile(QDBusConnection::systemBus(), screen.name())) return *colord;
  // The screen's place in Qt's list serves as its number. The cast only satisfies indexOf, which
  // wants a non-const pointer; the screen is not changed.
  if (auto x = XRootWindowProfile(int(QGuiApplication::screens().indexOf(const_cast<QScreen*>(&screen))))) return *x;
  return IccProfile::Srgb();
}

const IccProfile& ScreenProfile() {
  // Call this only once the QGuiApplication exists: an earlier first call would fix sRGB for the
  // whole run. A profile assigned later is not noticed either.
  static const IccProfile profile = [] {
    const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? DisplayProfileOf(*screen) : IccProfile::Srgb();
  }();
  return profile;
}
