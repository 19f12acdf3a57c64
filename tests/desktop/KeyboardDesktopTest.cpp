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

// Starts the player with the presets, presses the keys on the X server and
// then Ctrl+Q; returns the frequency the program remembered on closing.
int LastChannelAfterKeys(const QByteArray& presets, const QStringList& keys)
{
    PlayerInstall install;
    EXPECT_TRUE(install.Ready());
    install.WritePresets(presets);
    const DesktopSession& session = DesktopSession::Current();
    auto player = install.Start(session);
    EXPECT_TRUE(WaitFor([&] { return PlayerWindowOrigin(session).x() >= 0; }, 10000));
    const QString window =
        session.XdoTool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Solvane$")})
            .section(QLatin1Char('\n'), 0, 0);
    session.XdoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});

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

} // namespace
