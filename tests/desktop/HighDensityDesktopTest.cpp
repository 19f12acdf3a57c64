#include "DesktopSession.h"
#include "FaceReadout.h"

#include <QRect>
#include <QSize>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

// The real program on a 2560 x 1600 screen, enlarged by the scale factors a
// high-density desktop sets.

namespace {

const QRgb Key = qRgb(255, 189, 255);
const QSize ScreenSize(2560, 1600);
const QSize WindowSize(575, 404);

// The picture as a screen enlarged by a whole factor shows it: each pixel
// a square of the factor's size.
QImage Enlarged(const QImage& picture, int factor)
{
    return picture.scaled(picture.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// The window with this title as the X server places it.
QRect WindowGeometry(const QString& title)
{
    const DesktopSession& session = DesktopSession::Current();
    const QString window =
        session.XdoTool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                         QLatin1Char('^') + title + QLatin1Char('$')})
            .section(QLatin1Char('\n'), 0, 0);
    if (window.isEmpty())
        return {};
    QRect geometry;
    const QString shell = session.XdoTool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    for (const QString& line : shell.split(QLatin1Char('\n'))) {
        const int value = line.section(QLatin1Char('='), 1).toInt();
        if (line.startsWith(QLatin1String("X=")))
            geometry.moveLeft(value);
        else if (line.startsWith(QLatin1String("Y=")))
            geometry.moveTop(value);
        else if (line.startsWith(QLatin1String("WIDTH=")))
            geometry.setWidth(value);
        else if (line.startsWith(QLatin1String("HEIGHT=")))
            geometry.setHeight(value);
    }
    return geometry;
}

// Every pixel of the area of the face shows on the screen as a square of
// the factor's size: the face's own pixel inside the window's shape, the
// screen as it was before the window came outside it. Returns the first
// pixel of the face that does not, or (-1, -1).
QPoint FirstUnlike(const QImage& screen, const QImage& before, QPoint origin, int factor, const QRect& area)
{
    const QImage face = Skin(QStringLiteral("RES\\main_on.jpg"));
    const QImage mask = Skin(QStringLiteral("RES\\mask.bmp"));
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const bool inside = mask.pixel(x, y) != Key;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    const QPoint at = origin + QPoint(x * factor + dx, y * factor + dy);
                    // Outside the shape the window may reach past the screen.
                    if (!inside && !screen.valid(at))
                        continue;
                    const QRgb expected = inside ? face.pixel(x, y) : before.pixel(at);
                    if (!screen.valid(at) || screen.pixel(at) != expected)
                        return {x, y};
                }
        }
    return {-1, -1};
}

// The window's shape within the face: the mask's pixels that are not of
// the key colour.
QRect Shape()
{
    const QImage mask = Skin(QStringLiteral("RES\\mask.bmp"));
    QRect shape;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x)
            if (mask.pixel(x, y) != Key)
                shape |= QRect(x, y, 1, 1);
    return shape;
}

// Whether every square of the factor's size over the area of the face,
// counted from the window's corner, is of one colour: nothing drawn on the
// face is blurred or shifted by part of a square.
bool DrawnInSquares(const QImage& screen, QPoint origin, int factor, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QPoint corner = origin + QPoint(x, y) * factor;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx)
                    if (screen.pixel(corner + QPoint(dx, dy)) != screen.pixel(corner))
                        return false;
        }
    return true;
}

// The face as it would show at a factor of 1: one pixel of each square,
// the key colour where the window reaches past the screen.
QImage Reduced(const QImage& screen, QPoint origin, int factor)
{
    QImage face(508, 340, QImage::Format_RGB32);
    face.fill(Key);
    for (int y = 0; y < face.height(); ++y)
        for (int x = 0; x < face.width(); ++x)
            if (const QPoint at = origin + QPoint(x, y) * factor; screen.valid(at))
                face.setPixel(x, y, screen.pixel(at));
    return face;
}

class PlayerOnHighDensityScreen {
public:
    // environment: the variables the player starts with, "NAME=value"
    // separated by spaces.
    PlayerOnHighDensityScreen(const QString& environment, int factor) : m_factor(factor)
    {
        m_ready = m_install.Ready();
        m_install.WritePresets("[LastOne]\nLastChannel=9000\n");
        m_before = GrabScreen();
        QProcessEnvironment extra;
        for (const QString& variable : environment.split(QLatin1Char(' ')))
            extra.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
        m_player = m_install.Start(DesktopSession::Current().Display(), extra);
        // The lit face is up: the top of the face shows, as the screen's
        // pixels say, not the clock.
        m_ready = m_ready && WaitFor(
                                 [this] {
                                     m_window = WindowGeometry(QStringLiteral("Solvane"));
                                     return m_window.isValid() &&
                                            FirstUnlike(GrabScreen(), m_before, Origin(), m_factor, {0, 0, 508, 60}) ==
                                                QPoint(-1, -1);
                                 },
                                 10000);
    }
    ~PlayerOnHighDensityScreen() { StopPlayer(m_player.get()); }

    bool Ready() const { return m_ready; }
    QRect Window() const { return m_window; }
    QPoint Origin() const { return m_window.topLeft(); }
    const QImage& Before() const { return m_before; }
    // A place on the face, on the screen.
    QPoint OnScreen(QPoint facePoint) const { return Origin() + facePoint * m_factor; }

private:
    int m_factor;
    PlayerInstall m_install;
    QImage m_before;
    std::unique_ptr<QProcess> m_player;
    QRect m_window;
    bool m_ready = false;
};

struct ScaleCase {
    const char* name;
    const char* environment;
    int factor;
};

void PrintTo(const ScaleCase& c, std::ostream* out)
{
    *out << c.environment;
}

class HighDensityScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(HighDensityScale, FaceIsEnlargedByAWholeFactorPixelForPixelAndStandsOnTheScreen)
{
    const ScaleCase& c = GetParam();
    PlayerOnHighDensityScreen player(QString::fromLatin1(c.environment), c.factor);
    ASSERT_TRUE(player.Ready()) << "the face was not drawn at a factor of " << c.factor << "; window at "
                                << player.Window().x() << "," << player.Window().y() << " "
                                << player.Window().width() << "x" << player.Window().height();
    EXPECT_EQ(player.Window().size(), WindowSize * c.factor);
    const QRect shape = Shape();
    const QRect faceOnScreen(player.OnScreen(shape.topLeft()), shape.size() * c.factor);
    ASSERT_TRUE(QRect(QPoint(0, 0), ScreenSize).contains(faceOnScreen))
        << "face at " << faceOnScreen.x() << "," << faceOnScreen.y();

    const QImage screen = GrabScreen();
    // The edge of the window's shape along the handle, the left side and
    // the bottom, with the face's pixels next to it.
    for (const QRect& area : {QRect(0, 0, 508, 60), QRect(0, 0, 60, 340), QRect(0, 320, 508, 20)})
        EXPECT_EQ(FirstUnlike(screen, player.Before(), player.Origin(), c.factor, area), QPoint(-1, -1))
            << "area at " << area.x() << "," << area.y();
    EXPECT_TRUE(DrawnInSquares(screen, player.Origin(), c.factor, shape));
    // What was drawn on the face after start: the readout of the frequency.
    EXPECT_EQ(Readout(Reduced(screen, player.Origin(), c.factor), QPoint(0, 0)), QStringLiteral("90.00"));
}

INSTANTIATE_TEST_SUITE_P(
    Factors, HighDensityScale,
    ::testing::Values(ScaleCase{"ScaleFactor2", "QT_SCALE_FACTOR=2", 2},
                      ScaleCase{"ScaleFactor1_5", "QT_SCALE_FACTOR=1.5", 1},
                      ScaleCase{"ScreenScaleFactor2_5", "QT_SCREEN_SCALE_FACTORS=2.5", 2},
                      // The screen's own scale, from its font resolution
                      // (as the desktop's Xft.dpi gives it).
                      ScaleCase{"FontResolution192", "QT_FONT_DPI=192", 2},
                      ScaleCase{"FontResolution144Unrounded",
                                "QT_FONT_DPI=144 QT_SCALE_FACTOR_ROUNDING_POLICY=PassThrough", 1},
                      // 100 pixels above the centre would put the face above the top.
                      ScaleCase{"ScaleFactor3", "QT_SCALE_FACTOR=3", 3}),
    [](const ::testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

class HighDensityControls : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(player.Ready()) << "the face was not drawn at a factor of 2"; }

    void MouseTo(QPoint facePoint) const
    {
        const QPoint at = player.OnScreen(facePoint);
        DesktopSession::Current().XdoTool(
            {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    }
    static void Mouse(const char* action)
    {
        DesktopSession::Current().XdoTool({QString::fromLatin1(action), QStringLiteral("1")});
    }
    // The picture of the skin shows, enlarged, at its place on the face.
    bool FaceShows(const QString& resPath, QPoint facePoint) const
    {
        return WaitFor([&] { return Compare(GrabScreen(), Enlarged(Skin(resPath), 2), player.OnScreen(facePoint), false).Exact(); },
                       5000);
    }
    QString ReadoutShown() const { return Readout(Reduced(GrabScreen(), player.Origin(), 2), QPoint(0, 0)); }

    PlayerOnHighDensityScreen player{QStringLiteral("QT_SCALE_FACTOR=2"), 2};
};

TEST_F(HighDensityControls, TuneUpShowsItsLooksEnlargedAndTunesOnTheRelease)
{
    const QPoint tuneUp = ControlPoint(QStringLiteral("RES\\MainBtn\\bu_tune_mask.bmp"), 201, 221);
    MouseTo(tuneUp);
    EXPECT_TRUE(FaceShows(QStringLiteral("RES\\MainBtn\\bu_tuneR_o.bmp"), {201, 221})) << "hover look";
    Mouse("mousedown");
    EXPECT_TRUE(FaceShows(QStringLiteral("RES\\MainBtn\\bu_tuneR_d.bmp"), {201, 221})) << "pressed look";
    Mouse("mouseup");
    EXPECT_TRUE(WaitFor([&] { return ReadoutShown() == QStringLiteral("90.05"); }, 5000)) << ReadoutShown().toStdString();
}

TEST_F(HighDensityControls, StoreDialogOpensEnlargedWhereItWouldAtAFactorOfOne)
{
    DesktopSession::Current().ClickAt(player.OnScreen(ControlPoint(QStringLiteral("RES\\MainBtn\\bu_2_m.bmp"), 156, 263)));
    QRect dialog;
    const QImage ok = Enlarged(Skin(QStringLiteral("RES\\Extend\\bu_ok.bmp")), 2);
    const bool shown = WaitFor(
        [&] {
            dialog = WindowGeometry(QStringLiteral("Store Channel"));
            return dialog.isValid() && Compare(GrabScreen(), ok, dialog.topLeft() + QPoint(257, 75) * 2).Exact();
        },
        5000);
    ASSERT_TRUE(shown) << "the store dialog did not show its OK button enlarged";
    EXPECT_EQ(dialog, QRect(player.OnScreen({100, 330}), QSize(496, 307) * 2));
    DesktopSession::Current().XdoTool({QStringLiteral("key"), QStringLiteral("Escape")});
    EXPECT_TRUE(WaitFor([] { return !WindowGeometry(QStringLiteral("Store Channel")).isValid(); }, 5000));
}

TEST_F(HighDensityControls, DragOnTheFaceMovesTheWindowWithThePointer)
{
    const QPoint start = player.Origin();
    MouseTo({30, 150});
    Mouse("mousedown");
    MouseTo(QPoint(30, 150) + QPoint(50, 30));
    Mouse("mouseup");
    EXPECT_TRUE(WaitFor([&] { return WindowGeometry(QStringLiteral("Solvane")).topLeft() == start + QPoint(100, 60); },
                        5000))
        << "window at " << WindowGeometry(QStringLiteral("Solvane")).x() << ","
        << WindowGeometry(QStringLiteral("Solvane")).y();
}

} // namespace
