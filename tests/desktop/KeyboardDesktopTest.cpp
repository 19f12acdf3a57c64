#include "DesktopSession.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

int LastChannel(const QByteArray& presets)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("LastChannel=(\\d+)")).match(QString::fromLatin1(presets));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// A dialog of the title stands on the screen, painted: its button at the
// place shows.
bool DialogShown(const DesktopSession& session, const QString& title, const QString& button, QPoint place)
{
    const QImage picture = SkinFile(QStringLiteral("RES\\Extend\\") + button);
    return WaitFor(
        [&] {
            const QPoint at = VisibleWindowOrigin(session, title);
            return at.x() >= 0 && ScreenShows(GrabScreen(), picture, at + place);
        },
        5000);
}

// Starts the player with the presets, presses the keys on the X server and
// then Ctrl+Q; returns the frequency the program remembered on closing.
int LastChannelAfterKeys(const QByteArray& presets, const QStringList& keys)
{
    PlayerInstall install;
    EXPECT_TRUE(install.Ready());
    install.WritePresets(presets);
    const DesktopSession& session = DesktopSession::Current();
    auto player = install.Start(session);
    EXPECT_FALSE(FocusPlayer(session).isEmpty());

    session.XdoTool(QStringList{QStringLiteral("key")} + keys);
    session.XdoTool({QStringLiteral("key"), QStringLiteral("ctrl+q")});
    const bool ended = player->waitForFinished(10000);
    if (!ended)
        player->kill();
    EXPECT_TRUE(ended) << "Ctrl+Q did not end the program";
    EXPECT_EQ(player->exitCode(), 0);
    return LastChannel(install.ReadPresets());
}

// Keys pressed on the X server reach the face: the radio runs from the
// keyboard alone, here without any session bus.
TEST(KeyboardDesktop, KeysTuneAndCtrlQClosesRemembering)
{
    // Three steps up and one down: one step of the band's raster, 50 kHz.
    EXPECT_EQ(LastChannelAfterKeys("[LastOne]\nLastChannel=9000\n",
                                   {QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Right"),
                                    QStringLiteral("Left")}),
              9010);
}

// The twelfth row of the second page, channel 24, by its keys alone.
TEST(KeyboardDesktop, F12ReachesTheLastRowOfThePage)
{
    QByteArray presets = "[LastOne]\nLastChannel=9000\n[Channel]\nNum=24\n";
    for (int channel = 1; channel <= 24; ++channel)
        presets += QByteArray::number(channel) + "=" + QByteArray::number(8750 + 10 * channel) + "\n";
    EXPECT_EQ(LastChannelAfterKeys(presets, {QStringLiteral("bracketright"), QStringLiteral("F12")}), 8990);
}

// Enter held down on the X server in the channel entry dialog takes the
// entry once. Its repeats then reach the station list editor below, some
// of them (on a busy machine, many) not marked as repeats by Qt: the
// editor neither saves nor closes.
TEST(KeyboardDesktop, HeldEnterInTheEntryDialogLeavesTheEditorOpen)
{
    PlayerInstall install;
    ASSERT_TRUE(install.Ready());
    const QByteArray presets = "[LastOne]\nLastChannel=9000\n[Channel]\nNum=2\n1=8800\n2=9000\n";
    install.WritePresets(presets);
    const DesktopSession& session = DesktopSession::Current();
    auto player = install.Start(session);
    ASSERT_FALSE(FocusPlayer(session).isEmpty());
    const QString editor = QStringLiteral("Edit Channel");
    session.XdoTool({QStringLiteral("key"), QStringLiteral("ctrl+e")});
    ASSERT_TRUE(DialogShown(session, editor, QStringLiteral("bu_add.bmp"), QPoint(294, 80)));

    for (const char* frequency : {"10100", "10200", "10300"}) {
        SCOPED_TRACE(frequency);
        session.XdoTool({QStringLiteral("key"), QStringLiteral("Insert")});
        ASSERT_TRUE(DialogShown(session, QStringLiteral("Channel"), QStringLiteral("bu_ok.bmp"), QPoint(257, 75)));
        session.XdoTool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"),
                         QString::fromLatin1(frequency)});
        session.XdoTool({QStringLiteral("keydown"), QStringLiteral("Return"), QStringLiteral("sleep"),
                         QStringLiteral("1.5"), QStringLiteral("keyup"), QStringLiteral("Return")});
        ASSERT_TRUE(WaitFor([&] { return VisibleWindowOrigin(session, QStringLiteral("Channel")).x() < 0; }, 3000));
        ASSERT_FALSE(WaitFor([&] { return VisibleWindowOrigin(session, editor).x() < 0; }, 300))
            << "the held Enter closed the editor";
    }
    EXPECT_EQ(install.ReadPresets(), presets + "[Station]\n10100=\n10200=\n10300=\n") << "the editor saved";

    session.XdoTool({QStringLiteral("key"), QStringLiteral("Escape")});
    EXPECT_TRUE(WaitFor([&] { return VisibleWindowOrigin(session, editor).x() < 0; }, 3000));
    EXPECT_EQ(install.ReadPresets(), presets + "[Station]\n10100=\n10200=\n10300=\n") << "Escape saved";
    StopPlayer(player.get());
}

} // namespace
