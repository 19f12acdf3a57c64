// How the program comes up whatever it is started with: the command line it
// ignores, the desktop's font resolution.
#include "DesktopSession.h"

#include <QDir>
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

// X resources of the session's display (as a desktop sets Xft.dpi) for as
// long as the object lives.
class DisplayResources {
public:
    explicit DisplayResources(const QByteArray& resources) { m_set = Run({QStringLiteral("-merge")}, resources); }
    ~DisplayResources() { Run({QStringLiteral("-remove")}, {}); }
    bool Set() const { return m_set; }

private:
    static bool Run(const QStringList& arguments, const QByteArray& input)
    {
        QProcess xrdb;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), DesktopSession::Current().Display());
        xrdb.setProcessEnvironment(environment);
        xrdb.start(QStringLiteral("xrdb"), arguments);
        xrdb.write(input);
        xrdb.closeWriteChannel();
        return xrdb.waitForFinished(5000) && xrdb.exitStatus() == QProcess::NormalExit && xrdb.exitCode() == 0;
    }

    bool m_set = false;
};

QImage SkinPicture(const QString& resPath)
{
    QString path = resPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QImage(QDir(QStringLiteral(SOLVANE_APPDIR_BUILT)).filePath(path)).convertToFormat(QImage::Format_RGB32);
}

// Share of the mask's non-key pixels at which the screen shows the picture
// exactly, both placed at the given point.
double ShareShown(const QImage& screen, const QImage& picture, const QImage& mask, QPoint at)
{
    const QRgb key = qRgb(255, 189, 255);
    int same = 0;
    int total = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            if (mask.pixel(x, y) == key)
                continue;
            ++total;
            same += screen.pixel(at.x() + x, at.y() + y) == picture.pixel(x, y);
        }
    return total ? static_cast<double>(same) / total : 0.0;
}

class StartupDesktop : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(install.Ready()); }

    void TearDown() override { StopPlayer(player.get()); }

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

// The station name field of the face as the screen shows it, once the
// lit face and a name on it are drawn; null when they never are.
QImage ShownStationName()
{
    const QImage face = SkinPicture(QStringLiteral("RES\\main_on.jpg"));
    const QImage mask = SkinPicture(QStringLiteral("RES\\mask.bmp"));
    const QRect field(127, 96, 141, 20);
    QImage shown;
    const bool drawn = WaitFor(
        [&] {
            const QImage screen = GrabScreen();
            shown = screen.copy(field.translated(ExpectedWindow.topLeft()));
            return ShareShown(screen, face, mask, ExpectedWindow.topLeft()) > 0.5 && shown != face.copy(field);
        },
        10000);
    return drawn ? shown : QImage();
}

// The face keeps its pixels whatever font resolution the desktop sets:
// fractional ones used to scale the window by 1.5, its top off the screen,
// and its text with it.
TEST_F(StartupDesktop, TheFontResolutionNeitherScalesTheFaceNorPushesItOffTheScreen)
{
    install.WritePresets("[LastOne]\nLastChannel=9640\n[Channel]\nNum=1\n1=9640\n[Station]\n9640=Wide Wave Radio\n");
    ASSERT_EQ(Text(StartAndPlace()), Text(ExpectedWindow));
    const QImage plain = ShownStationName();
    ASSERT_FALSE(plain.isNull());
    TearDown();

    const DisplayResources dpi("Xft.dpi: 144\n");
    ASSERT_TRUE(dpi.Set());
    EXPECT_EQ(Text(StartAndPlace()), Text(ExpectedWindow));
    EXPECT_TRUE(ShownStationName() == plain) << "the face and its text, pixel for pixel";
}

} // namespace
