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

// Keys pressed on the X server reach the face: the radio runs from the
// keyboard alone, here without any session bus.
TEST(KeyboardDesktop, KeysTuneAndCtrlQClosesRemembering)
{
    PlayerInstall install;
    ASSERT_TRUE(install.Ready());
    install.WritePresets("[LastOne]\nLastChannel=9000\n");
    const DesktopSession& session = DesktopSession::Current();
    auto player = install.Start(session);
    ASSERT_TRUE(WaitFor([&] { return PlayerWindowOrigin(session).x() >= 0; }, 10000));
    const QString window =
        session.XdoTool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Solvane$")})
            .section(QLatin1Char('\n'), 0, 0);
    session.XdoTool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});

    session.XdoTool({QStringLiteral("key"), QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Right"),
                     QStringLiteral("Left")});
    session.XdoTool({QStringLiteral("key"), QStringLiteral("ctrl+q")});
    const bool ended = player->waitForFinished(10000);
    if (!ended)
        player->kill();
    ASSERT_TRUE(ended) << "Ctrl+Q did not end the program";
    EXPECT_EQ(player->exitCode(), 0);
    // Three steps up and one down: one step of the band's raster, 50 kHz.
    EXPECT_EQ(LastChannel(install.ReadPresets()), 9010);
}

} // namespace
