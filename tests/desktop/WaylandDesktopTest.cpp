#include "AtspiSession.h"
#include "DesktopSession.h"
#include "HeadlessSway.h"

#include <QRegularExpression>
#include <QThread>

#include <vector>

#include <gtest/gtest.h>

namespace {

// The real program in a Wayland session (sway, headless, with XWayland).
class WaylandDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sway.Failure().isEmpty()) << sway.Failure().toStdString();
        ASSERT_TRUE(install.Ready());
    }

    void TearDown() override { StopPlayer(player.get()); }

    // Starts the player in the session with QT_QPA_PLATFORM as given (empty:
    // not chosen), with or without the session's X server.
    void Start(const QString& chosenPlatform, bool withXServer, const QProcessEnvironment& extra = {})
    {
        QProcessEnvironment environment = sway.Environment();
        environment.insert(extra);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), chosenPlatform);
        if (!withXServer)
            environment.insert(QStringLiteral("DISPLAY"), QString());
        player = install.Start(environment.value(QStringLiteral("DISPLAY")), environment);
    }

    QString Shell(const QString& title = QStringLiteral("Solvane")) const
    {
        QString shell;
        WaitFor([&] { return !(shell = sway.WindowShell(title)).isEmpty(); }, 10000);
        return shell;
    }

    // The output once the window of that title stands on it and shows
    // something other than what was there before (its centre changed).
    QImage ShownWith(const QString& title, const QImage& before, QRect& window) const
    {
        QImage shot;
        WaitFor(
            [&] {
                window = sway.WindowRect(title);
                shot = sway.Screenshot();
                return !window.isEmpty() && !shot.isNull() &&
                       shot.pixel(window.center()) != before.pixel(window.center());
            },
            10000);
        return shot;
    }

    HeadlessSway sway;
    PlayerInstall install;
    std::unique_ptr<QProcess> player;
};

// The face needs its shape and its place: it goes to XWayland when the user
// has chosen no platform and an X server is there, and to Wayland otherwise.
TEST_F(WaylandDesktop, RunsOnXWaylandUnlessOnlyWaylandIsThereOrChosen)
{
    struct Case {
        const char* chosen;
        bool withXServer;
        const char* shell;
    };
    for (const Case& c : {Case{"", true, "xwayland"}, Case{"", false, "xdg_shell"}, Case{"wayland", true, "xdg_shell"}}) {
        Start(QLatin1String(c.chosen), c.withXServer);
        EXPECT_EQ(Shell().toStdString(), c.shell)
            << "QT_QPA_PLATFORM=\"" << c.chosen << "\"" << (c.withXServer ? " with" : " without") << " XWayland";
        StopPlayer(player.get());
        // The compositor lists a window for a moment after its program
        // ended: the next case must read its own window, not this one.
        ASSERT_TRUE(WaitFor([&] { return sway.WindowShell(QStringLiteral("Solvane")).isEmpty(); }, 10000))
            << "the window outlived its program";
    }
}

// The compositor going away (a crash, the session's end) ends the program
// with its close sequence: the tuner switched off and the station kept.
TEST_F(WaylandDesktop, LosingTheCompositorClosesTheRadioAndRemembersTheStation)
{
    ASSERT_TRUE(install.UseRecordingModule());
    Start(QStringLiteral("wayland"), false);
    ASSERT_EQ(Shell(), QStringLiteral("xdg_shell"));
    ASSERT_TRUE(WaitFor([&] { return install.ModuleLog().contains(QStringLiteral("SetMode(1)")); }, 10000));
    QThread::msleep(500);

    sway.Kill();
    ASSERT_TRUE(WaitFor([&] { return player->state() == QProcess::NotRunning; }, 5000));
    EXPECT_EQ(CloseSequenceProblem(*player, install, 8750).toStdString(), "");
}

bool ShowsKeyColour(const QImage& shot)
{
    constexpr QRgb Key = 0xffffbdff;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (shot.pixel(x, y) == Key)
                return true;
    return false;
}

// The corners of a window's rectangle that lie outside its shape, one
// pixel in, where what stood there before must still show.
std::vector<QPoint> Corners(const QRect& window)
{
    const QRect inside = window.adjusted(1, 1, -2, -2);
    return {inside.topLeft(), inside.topRight(), inside.bottomLeft(), inside.bottomRight()};
}

// Where only Wayland is there the radio still looks like the radio: the
// face and its dialogs show through their shapes (no rectangle, no black
// corners of the face's picture), no key colour shows anywhere, and the
// dialogs are transients of the windows they belong to.
TEST_F(WaylandDesktop, OnWaylandAloneTheFaceAndItsDialogsShowThroughTheirShapes)
{
    AtspiSession atspi;
    ASSERT_TRUE(atspi.Failure().isEmpty()) << atspi.Failure().toStdString();
    QProcessEnvironment extra = atspi.PlayerVariables();
    extra.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    const QImage empty = sway.Screenshot();
    ASSERT_FALSE(empty.isNull()) << "grim took no screenshot";
    ASSERT_EQ(empty.pixel(0, 0), HeadlessSway::Background);

    Start(QStringLiteral("wayland"), false, extra);
    ASSERT_EQ(Shell(), QStringLiteral("xdg_shell"));
    QRect face;
    const QImage withFace = ShownWith(QStringLiteral("Solvane"), empty, face);
    ASSERT_EQ(face.size(), QSize(575, 404));
    for (const QPoint corner : Corners(face))
        EXPECT_EQ(withFace.pixel(corner), HeadlessSway::Background) << "face corner " << corner.x() << "," << corner.y();
    EXPECT_FALSE(ShowsKeyColour(withFace));

    ASSERT_EQ(atspi.Reader({QStringLiteral("press"), QStringLiteral("Store Station")}), QString());
    ASSERT_EQ(Shell(QStringLiteral("Store Channel")), QStringLiteral("xdg_shell"));
    QRect store;
    const QImage withStore = ShownWith(QStringLiteral("Store Channel"), withFace, store);
    ASSERT_FALSE(store.isEmpty());
    for (const QPoint corner : Corners(store))
        EXPECT_EQ(withStore.pixel(corner), withFace.pixel(corner))
            << "store dialog corner " << corner.x() << "," << corner.y();
    EXPECT_FALSE(ShowsKeyColour(withStore));

    StopPlayer(player.get());
    // Qt's Wayland client logs each request it makes: the dialog's
    // toplevel names the face's as its parent.
    static const QRegularExpression parent(QStringLiteral("xdg_toplevel@\\d+\\.set_parent\\(xdg_toplevel@\\d+\\)"));
    EXPECT_TRUE(parent.match(QString::fromUtf8(player->readAllStandardError())).hasMatch());
}

} // namespace
