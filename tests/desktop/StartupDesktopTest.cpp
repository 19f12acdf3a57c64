// How the program comes up whatever it is started with: the command line it
// ignores, the desktop's font resolution.
#include "DesktopSession.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <string>

namespace {

// Centred on the 1024 x 768 screen, then 100 pixels up.
const QRect ExpectedWindow((1024 - 575) / 2, (768 - 404) / 2 - 100, 575, 404);

std::string Text(const QRect& r)
{
    return QStringLiteral("%1 x %2 at (%3, %4)").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()).toStdString();
}

QRect PlayerWindowGeometry(const DesktopSession& session)
{
    const QString window =
        session.XdoTool({QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Solvane$")})
            .section(QLatin1Char('\n'), 0, 0);
    if (window.isEmpty())
        return {};
    QRect geometry;
    for (const QString& line :
         session.XdoTool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window}).split('\n')) {
        const QString value = line.section(QLatin1Char('='), 1);
        if (line.startsWith(QLatin1String("X=")))
            geometry.moveLeft(value.toInt());
        else if (line.startsWith(QLatin1String("Y=")))
            geometry.moveTop(value.toInt());
        else if (line.startsWith(QLatin1String("WIDTH=")))
            geometry.setWidth(value.toInt());
        else if (line.startsWith(QLatin1String("HEIGHT=")))
            geometry.setHeight(value.toInt());
    }
    return geometry;
}

class StartupDesktop : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(install.Ready()); }

    void TearDown() override
    {
        if (player && player->state() == QProcess::Running) {
            player->kill();
            player->waitForFinished(3000);
        }
    }

    // Where the window stands once it has come up and moved up.
    QRect StartAndPlace(const QStringList& arguments = {})
    {
        player = install.Start(DesktopSession::Current(), arguments);
        QRect geometry;
        WaitFor(
            [&] {
                geometry = PlayerWindowGeometry(DesktopSession::Current());
                return geometry == ExpectedWindow;
            },
            10000);
        return geometry;
    }

    PlayerInstall install;
    std::unique_ptr<QProcess> player;
};

TEST_F(StartupDesktop, QtsOwnOptionsOnTheCommandLineDoNothing)
{
    const QStringList commandLines[] = {
        {QStringLiteral("-geometry"), QStringLiteral("+10+10")},
        {QStringLiteral("-qwindowgeometry"), QStringLiteral("300x200+10+10")},
        {QStringLiteral("-platform"), QStringLiteral("offscreen")},
    };
    for (const QStringList& arguments : commandLines) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        EXPECT_EQ(Text(StartAndPlace(arguments)), Text(ExpectedWindow));
        TearDown();
    }
}

} // namespace
