/*
 * Serves the MPRIS 2 object by answering raw bus messages. handleMessage sorts each method call
 * into Get, GetAll, Set or a plain method call; each of these finds a row in the Properties or
 * Methods table and runs that row's function against the MediaPlayer. The same two tables produce
 * the introspection XML, so one row gives a member its data, its type check and its description at
 * once. Arguments are checked against the row's D-Bus signature before anything runs, and
 * handleMessage sends the reply each path returns.
 */
#include "MprisObject.h"

#include "MediaPlayer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>

namespace {

using namespace Qt::StringLiterals;

constexpr QLatin1StringView RootInterface = "org.mpris.MediaPlayer2"_L1;
constexpr QLatin1StringView PlayerInterface = "org.mpris.MediaPlayer2.Player"_L1;
constexpr QLatin1StringView PropertiesInterface = "org.freedesktop.DBus.Properties"_L1;

// One row per exported property; the table order is the order introspection lists them in.
struct Property {
    QLatin1StringView interface;
    QLatin1StringView name;
    // The D-Bus type string: written into the introspection XML and compared exactly with the type
    // of a value given to Set.
    QLatin1StringView signature;
    // Whether PropertiesChanged carries the property's new value. Those
    // that do not are announced so, as clients then read them afresh.
    bool signalsChanges;
    // Produces the current value, which Get wraps in a variant and GetAll puts into its map.
    QVariant (*read)(const MediaPlayer&);
    // Null for a property that cannot be set. Every one that can is a
    // double.
    void (*write)(MediaPlayer&, double);
};

// The radio cannot seek, has no track list, no URIs to open and one rate.
const Property Properties[] = {
    {RootInterface, "CanQuit"_L1, "b"_L1, true, [](const MediaPlayer&) -> QVariant { return true; }, nullptr},
    {RootInterface, "CanRaise"_L1, "b"_L1, true, [](const MediaPlayer&) -> QVariant { return true; }, nullptr},
    {RootInterface, "HasTrackList"_L1, "b"_L1, true, [](const MediaPlayer&) -> QVariant { return false; }, nullptr},
    {RootInterface, "Identity"_L1, "s"_L1, true,
     [](const MediaPlayer&) -> QVariant { return u"Solvane"_s; }, nullptr},
    // The name of the program's desktop file, without ".desktop".
    {RootInterface, "DesktopEntry"_L1, "s"_L1, true,
     [](const MediaPlayer&) -> QVariant { return u"solvane"_s; }, nullptr},
    {RootInterface, "SupportedUriSchemes"_L1, "as"_L1, true,
     [](const MediaPlayer&) -> QVariant { return QStringList(); }, nullptr},
    {RootInterface, "SupportedMimeTypes"_L1, "as"_L1, true,
     [](const MediaPlayer&) -> QVariant { return QStringList(); }, nullptr},
    {PlayerInterface, "PlaybackStatus"_L1, "s"_L1, true,
     [](const MediaPlayer& player) -> QVariant { return player.PlaybackStatus(); }, nullptr},
    // A rate of 0.0 asks the player to pause; any other leaves the one
    // rate a radio has.
    {PlayerInterface, "Rate"_L1, "d"_L1, true, [](const MediaPlayer&) -> QVariant { return 1.0; },
     [](MediaPlayer& player, double rate) {
         // Set has already checked that the value is a double; any rate other than exactly 0.0 is
         // accepted and changes nothing.
         if (rate == 0.0)
             player.Pause();
     }},
    {PlayerInterface, "Metadata"_L1, "a{sv}"_L1, true,
     [](const MediaPlayer& player) -> QVariant { return player.Metadata(); }, nullptr},
    {PlayerInterface, "Volume"_L1, "d"_L1, true,
     [](const MediaPlayer& player) -> QVariant { return player.Volume(); },
     [](MediaPlayer& player, double volume) { player.SetVolume(volume); }},
    {PlayerInterface, "Position"_L1, "x"_L1, false, [](const MediaPlayer&) -> QVariant { return qlonglong(0); },
     nullptr},
    {PlayerInterface, "MinimumRate"_L1, "d"_L1, true, [](const MediaPlayer&) -> QVariant { return 1.0; }, nullptr},
    {PlayerInterface, "MaximumRate"_L1, "d"_L1, true, [](const MediaPlayer&) -> QVariant { return 1.0; }, nullptr},
    {PlayerInterface, "CanGoNext"_L1, "b"_L1, true,
     [](const MediaPlayer& player) -> QVariant { return player.CanGoBetweenPresets(); }, nullptr},
    {PlayerInterface, "CanGoPrevious"_L1, "b"_L1, true,
     [](const MediaPlayer& player) -> QVariant { return player.CanGoBetweenPresets(); }, nullptr},
    {PlayerInterface, "CanPlay"_L1, "b"_L1, true, [](const MediaPlayer&) -> QVariant { return true; }, nullptr},
    {PlayerInterface, "CanPause"_L1, "b"_L1, true, [](const MediaPlayer&) -> QVariant { return true; }, nullptr},
    {PlayerInterface, "CanSeek"_L1, "b"_L1, true, [](const MediaPlayer&) -> QVariant { return false; }, nullptr},
    {PlayerInterface, "CanControl"_L1, "b"_L1, false, [](const MediaPlayer&) -> QVariant { return true; }, nullptr},
};

// One row per method; the commands take nothing from the bus's arguments, so run is given only the
// player.
struct Method {
    QLatin1StringView interface;
    QLatin1StringView name;
    // Compared exactly with the call's signature in Call: empty for the commands, "x" for Seek.
    QLatin1StringView signature;
    // The arguments as introspection shows them.
    QLatin1StringView arguments;
    void (*run)(MediaPlayer&);
};

const Method Methods[] = {
    {RootInterface, "Raise"_L1, ""_L1, ""_L1, [](MediaPlayer& player) { player.Raise(); }},
    {RootInterface, "Quit"_L1, ""_L1, ""_L1, [](MediaPlayer& player) { player.Quit(); }},
    {PlayerInterface, "Next"_L1, ""_L1, ""_L1, [](MediaPlayer& player) { player.Next(); }},
    {PlayerInterface, "Previous"_L1, ""_L1, ""_L1, [](MediaPlayer& player) { player.Previous(); }},
    {PlayerInterface, "Pause"_L1, ""_L1, ""_L1, [](MediaPlayer& player) { player.Pause(); }},
    {PlayerInterface, "PlayPause"_L1, ""_L1, ""_L1, [](MediaPlayer& player) { player.PlayPause(); }},
    {PlayerInterface, "Stop"_L1, ""_L1, ""_L1, [](MediaPlayer& player) { player.Stop(); }},
    {PlayerInterface, "Play"_L1, ""_L1, ""_L1, [](MediaPlayer& player) { player.Play(); }},
    // Without seeking and without URI schemes these have no effect, as
    // CanSeek and SupportedUriSchemes tell.
    {PlayerInterface, "Seek"_L1, "x"_L1, R"(<arg name="Offset" type="x" direction="in"/>)"_L1,
     [](MediaPlayer&) {}},
    {PlayerInterface, "SetPosition"_L1, "ox"_L1,
     R"(<arg name="TrackId" type="o" direction="in"/><arg name="Position" type="x" direction="in"/>)"_L1,
     [](MediaPlayer&) {}},
    {PlayerInterface, "OpenUri"_L1, "s"_L1, R"(<arg name="Uri" type="s" direction="in"/>)"_L1, [](MediaPlayer&) {}},
};

// Names are distinct across both interfaces in these tables, so a name alone still picks a single
// row.
bool OnInterface(QLatin1StringView interface, const QString& asked)
{
    // A message may leave the interface out: then the name alone decides.
    return asked.isEmpty() || asked == interface;
}

// Only the two MPRIS interfaces; the Properties interface is handled apart in handleMessage.
bool KnownInterface(const QString& interface)
{
    return interface == RootInterface || interface == PlayerInterface;
}

// Linear search of the table; null when no row matches both the interface (or an empty one) and
// the name.
const Property* FindProperty(const QString& interface, const QString& name)
{
    for (const Property& property : Properties)
        if (OnInterface(property.interface, interface) && property.name == name)
            return &property;
    return nullptr;
}

const Method* FindMethod(const QString& interface, const QString& name)
{
    for (const Method& method : Methods)
        if (OnInterface(method.interface, interface) && method.name == name)
            return &method;
    return nullptr;
}

// Builds one interface element for introspection: its methods with their argument XML, the Seeked
// signal on the player interface only, then its properties, readwrite when they have a write
// function and annotated when PropertiesChanged carries no new value for them.
QString InterfaceXml(QLatin1StringView interface)
{
    QString xml = u"  <interface name=\"%1\">\n"_s.arg(interface);
    for (const Method& method : Methods)
        if (method.interface == interface)
            xml += u"    <method name=\"%1\">%2</method>\n"_s.arg(method.name, method.arguments);
    if (interface == PlayerInterface)
        xml += uR"(    <signal name="Seeked"><arg name="Position" type="x"/></signal>)"_s + u'\n';
    for (const Property& property : Properties) {
        if (property.interface != interface)
            continue;
        xml += u"    <property name=\"%1\" type=\"%2\" access=\"%3\">"_s.arg(
            property.name, property.signature, property.write ? "readwrite"_L1 : "read"_L1);
        if (!property.signalsChanges)
            xml += uR"(<annotation name="org.freedesktop.DBus.Property.EmitsChangedSignal" value="false"/>)"_s;
        xml += u"</property>\n"_s;
    }
    return xml + u"  </interface>\n"_s;
}

// The error for an interface name this object does not serve, naming it and the object path.
QDBusMessage UnknownInterface(const QDBusMessage& message, const QString& interface)
{
    return message.createErrorReply(QDBusError::UnknownInterface, u"No interface %1 at %2"_s.arg(interface, message.path()));
}

// The property a Get or Set names (interface, name), or null with the
// error that answers the message.
const Property* NamedProperty(const QDBusMessage& message, QDBusMessage& refusal)
{
    // Indexes 0 and 1 exist because handleMessage passes only calls whose signature is "ss" or
    // "ssv".
    const QString interface = message.arguments().at(0).toString();
    const QString name = message.arguments().at(1).toString();
    // An empty interface passes and lets the name alone find the property.
    if (!interface.isEmpty() && !KnownInterface(interface)) {
        refusal = UnknownInterface(message, interface);
        return nullptr;
    }
    const Property* property = FindProperty(interface, name);
    // UnknownProperty when no row matches; the caller reads refusal only when the result is null.
    if (!property)
        refusal = message.createErrorReply(QDBusError::UnknownProperty, u"No property %1 on %2"_s.arg(name, interface));
    return property;
}

} // namespace

MprisObject::MprisObject(MediaPlayer& player, QObject* parent) : QDBusVirtualObject(parent), m_player(player)
{
}

// The path is not looked at: both interfaces are described for any path asked.
QString MprisObject::introspect(const QString&) const
{
    return InterfaceXml(RootInterface) + InterfaceXml(PlayerInterface);
}

// Returning false hands the message back to QtDBus; returning true means a reply or an error reply
// has been sent.
bool MprisObject::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    // Signals, replies and errors are not answered here.
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    const QString interface = message.interface();
    const QString member = message.member();
    QDBusMessage reply;
    // Each Properties call is taken only with its exact signature, which the later argument
    // indexing relies on; one with another signature falls through, its interface is not a known
    // one, and QtDBus answers it. A call with no interface is run only when a method of that name
    // exists.
    if (interface == PropertiesInterface && member == "Get"_L1 && message.signature() == "ss"_L1)
        reply = Get(message);
    else if (interface == PropertiesInterface && member == "GetAll"_L1 && message.signature() == "s"_L1)
        reply = GetAll(message);
    else if (interface == PropertiesInterface && member == "Set"_L1 && message.signature() == "ssv"_L1)
        reply = Set(message);
    else if (KnownInterface(interface) || (interface.isEmpty() && FindMethod(interface, member)))
        reply = Call(message);
    else
        // Introspection, and every error for what is not here, come from
        // QtDBus.
        return false;
    // Every branch above has set reply, either to a result or to an error reply.
    connection.send(reply);
    return true;
}

QDBusMessage MprisObject::Get(const QDBusMessage& message) const
{
    QDBusMessage refusal;
    const Property* property = NamedProperty(message, refusal);
    if (!property)
        return refusal;
    // Wrapping in QDBusVariant gives the reply the type "v" that Get declares.
    return message.createReply(QVariant::fromValue(QDBusVariant(property->read(m_player))));
}

// An empty interface gathers the properties of both interfaces into one map.
QDBusMessage MprisObject::GetAll(const QDBusMessage& message) const
{
    // The "s" signature checked in handleMessage makes index 0 present.
    const QString interface = message.arguments().at(0).toString();
    if (!interface.isEmpty() && !KnownInterface(interface))
        return UnknownInterface(message, interface);
    QVariantMap values;
    for (const Property& property : Properties)
        if (OnInterface(property.interface, interface))
            values.insert(property.name, property.read(m_player));
    // The map goes out as a{sv}, keyed by property name.
    return message.createReply(QVariant::fromValue(values));
}

QDBusMessage MprisObject::Set(const QDBusMessage& message)
{
    QDBusMessage refusal;
    const Property* property = NamedProperty(message, refusal);
    if (!property)
        return refusal;
    // Copied into a QString for the arg() calls of the error texts.
    const QString name = property->name;
    if (!property->write)
        return message.createErrorReply(QDBusError::PropertyReadOnly, u"%1 cannot be set"_s.arg(name));
    // Index 2 is the variant of the "ssv" signature; its content is taken out of the QDBusVariant.
    const QVariant value = message.arguments().at(2).value<QDBusVariant>().variant();
    // The value's own bus type is compared exactly: a Volume given as the integer type "i" is
    // refused with InvalidArgs, even though a double could hold it.
    const QLatin1StringView given(QDBusMetaType::typeToSignature(value.metaType()));
    if (given != property->signature)
        return message.createErrorReply(
            QDBusError::InvalidArgs,
            u"%1 takes a value of type '%2', not '%3'"_s.arg(name, property->signature, given));
    property->write(m_player, value.toDouble());
    return message.createReply();
}

// Finds the row, checks the argument types and runs the command; the arguments themselves are
// never read.
QDBusMessage MprisObject::Call(const QDBusMessage& message)
{
    // The message's interface may be empty here; handleMessage sends such a call on only when a
    // method of that name exists.
    const Method* method = FindMethod(message.interface(), message.member());
    if (!method)
        return message.createErrorReply(QDBusError::UnknownMethod,
                                        u"No method %1 on %2"_s.arg(message.member(), message.interface()));
    // For example Seek sent with "i" instead of "x" is refused, though it would do nothing either
    // way.
    if (message.signature() != method->signature)
        return message.createErrorReply(
            QDBusError::InvalidArgs,
            u"%1 takes arguments of type '%2', not '%3'"_s.arg(method->name, method->signature, message.signature()));
    method->run(m_player);
    return message.createReply();
}
