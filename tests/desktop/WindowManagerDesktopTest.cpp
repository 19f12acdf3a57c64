#include "DesktopSession.h"
#include "FaceReadout.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// The screen of the test's X server.
const QSize Screen(1024, 768);

// Under a real window manager, on every start: the radio stands 100 pixels
// above the centre, the store dialog opens beside it (Left + 100, Top + 330,
// pulled back where it would leave the screen) and a drag on empty face
// moves the window by the drag, where a click there leaves it in place. Each
// needs the program's idea of where its window stands to match the
// screen's.
class WindowManagerDesktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(install.Ready());
        ASSERT_TRUE(windowManager.Running()) << "openbox did not take the screen";
    }

    void TearDown() override { EndPlayer(); }

    void EndPlayer()
    {
        StopPlayer(player.get());
        player.reset();
    }

    // Starts the player and waits until the screen shows the channel list
    // that the first show draws (without a preset file channel 1 reads
    // 87.50: its "8" in the second small cell); returns where the window
    // stands, or (-1, -1).
    QPoint StartPlayer()
    {
        // The pointer rests off the face: its hint would cover the list.
        MovePointer(QPoint(5, Screen.height() - 5));
        player = install.Start(DesktopSession::Current());
        const QImage eight = SkinFile(QStringLiteral("RES\\Number\\s_8.bmp"));
        QPoint at(-1, -1);
        const bool painted = WaitFor(
            [&] {
                at = RadioOrigin();
                return at.x() >= 0 && ScreenShows(GrabScreen(), eight, at + QPoint(295, 74));
            },
            10000);
        return painted ? at : QPoint(-1, -1);
    }

    // Clicks the store control and waits until the dialog stands painted;
    // returns where it opened, or (-1, -1).
    QPoint OpenStoreDialog(QPoint radio) const
    {
        const QPoint store = radio + ControlPoint(QStringLiteral("RES\\MainBtn\\bu_2_m.bmp"), 156, 263);
        session.XdoTool({QStringLiteral("mousemove"), QString::number(store.x()), QString::number(store.y())});
        session.XdoTool({QStringLiteral("click"), QStringLiteral("1")});
        const QImage ok = SkinFile(QStringLiteral("RES\\Extend\\bu_ok.bmp"));
        QPoint at(-1, -1);
        const bool painted = WaitFor(
            [&] {
                at = VisibleWindowOrigin(session, QStringLiteral("Store Channel"));
                return at.x() >= 0 && ScreenShows(GrabScreen(), ok, at + QPoint(257, 75));
            },
            5000);
        return painted ? at : QPoint(-1, -1);
    }

    bool CancelStoreDialog() const
    {
        session.XdoTool({QStringLiteral("key"), QStringLiteral("Escape")});
        return WaitFor([&] { return VisibleWindowOrigin(session, QStringLiteral("Store Channel")).x() < 0; }, 5000);
    }

    void MovePointer(QPoint to) const
    {
        session.XdoTool({QStringLiteral("mousemove"), QString::number(to.x()), QString::number(to.y())});
    }

    // Presses on empty face, drags the pointer by the offset and lets go;
    // returns where the window then stands. The window manager takes the
    // move over only once the program has handled the press, and pointer
    // motion made before that is not part of the move. So the pointer is
    // first nudged a pixel at a time, down and right, until the window
    // follows; `lead` tells how far it went before.
    QPoint Drag(QPoint radio, QPoint by, int& lead) const
    {
        const QPoint grip = radio + QPoint(30, 300);
        MovePointer(grip);
        session.XdoTool({QStringLiteral("mousedown"), QStringLiteral("1")});
        lead = 0;
        while (RadioOrigin() == radio && lead < 20) {
            ++lead;
            MovePointer(grip + QPoint(lead, lead));
            WaitFor([&] { return RadioOrigin() != radio; }, 200);
        }
        MovePointer(grip + by);
        WaitFor([&] { return Followed(RadioOrigin() - radio, by, lead); }, 3000);
        session.XdoTool({QStringLiteral("mouseup"), QStringLiteral("1")});
        return RadioOrigin();
    }

    // Presses on empty face and lets go at once, as a quick click or a tap
    // on a touchpad does; then moves the pointer away.
    void Click(QPoint at, QPoint then) const
    {
        MovePointer(at);
        session.XdoTool({QStringLiteral("click"), QStringLiteral("1")});
        MovePointer(then);
    }

    // The window moved by the drag, less at most the lead on both axes alike.
    static bool Followed(QPoint moved, QPoint by, int lead)
    {
        const QPoint lost = by - moved;
        return lost.x() == lost.y() && lost.x() >= 0 && lost.x() <= lead;
    }

    // Qt keeps a hidden window of the same title at the screen's corner.
    QPoint RadioOrigin() const { return VisibleWindowOrigin(session, QStringLiteral("Solvane")); }

    // Where the store dialog belongs beside a radio standing at `radio`:
    // Left + 100, Top + 330. The places used here leave the whole dialog
    // on the screen, so neither its own rule nor the window manager pulls
    // it back.
    static QPoint StorePlace(QPoint radio)
    {
        const QPoint place = radio + QPoint(100, 330);
        EXPECT_TRUE(QRect(QPoint(0, 0), Screen).contains(QRect(place, QSize(496, 307))));
        return place;
    }

    const DesktopSession& session = DesktopSession::Current();
    WindowManager windowManager{DesktopSession::Current()};
    PlayerInstall install;
    std::unique_ptr<QProcess> player;
};

TEST_F(WindowManagerDesktop, DialogsOpenBesideTheRadioAndADragMovesItByTheDragOnEveryStart)
{
    const QPoint aboveTheCentre((Screen.width() - 575) / 2, (Screen.height() - 404) / 2 - 100);
    // A drag that keeps the store dialog whole on the screen.
    const QPoint drag(150, 40);
    for (int start = 1; start <= 10; ++start) {
        SCOPED_TRACE(testing::Message() << "start " << start);
        const QPoint radio = StartPlayer();
        ASSERT_GE(radio.x(), 0) << "the radio did not come up";
        EXPECT_EQ(radio, aboveTheCentre);

        EXPECT_EQ(OpenStoreDialog(radio), StorePlace(radio));
        ASSERT_TRUE(CancelStoreDialog());

        int lead = 0;
        const QPoint moved = Drag(radio, drag, lead);
        EXPECT_TRUE(Followed(moved - radio, drag, lead))
            << "dragged by " << drag.x() << ", " << drag.y() << " from " << testing::PrintToString(radio)
            << " (the window followed after " << lead << " px), it stands at " << testing::PrintToString(moved);
        EXPECT_EQ(OpenStoreDialog(moved), StorePlace(moved));
        ASSERT_TRUE(CancelStoreDialog());
        EndPlayer();
    }
}

// The window manager's move started by a click would wait for a release
// that has already come: the radio would follow the pointer, and the arrow
// keys would move the window instead of tuning.
TEST_F(WindowManagerDesktop, AClickOnEmptyFaceLeavesTheWindowWhereItIs)
{
    const QPoint radio = StartPlayer();
    ASSERT_GE(radio.x(), 0) << "the radio did not come up";
    for (int click = 0; click < 3; ++click) {
        SCOPED_TRACE(testing::Message() << "click " << click);
        Click(radio + QPoint(30, 300), radio + QPoint(200 + 40 * click, 150 - 30 * click));
        EXPECT_FALSE(WaitFor([&] { return RadioOrigin() != radio; }, 400)) << "the window follows the pointer";
    }

    const QString before = Readout(GrabScreen(), radio);
    session.XdoTool({QStringLiteral("key"), QStringLiteral("Right")});
    EXPECT_TRUE(WaitFor([&] { return Readout(GrabScreen(), radio) != before; }, 3000)) << "Right did not tune";
    EXPECT_EQ(RadioOrigin(), radio) << "Right moved the window";

    // A drag still moves it.
    int lead = 0;
    const QPoint drag(-120, 60);
    const QPoint moved = Drag(radio, drag, lead);
    EXPECT_TRUE(Followed(moved - radio, drag, lead))
        << "dragged by " << drag.x() << ", " << drag.y() << " from " << testing::PrintToString(radio)
        << ", it stands at " << testing::PrintToString(moved);
}

// The radio's menu under a real window manager: a right click on empty
// face opens it with its corner at the pointer, one on a control does not,
// Shift+F10 opens it under the readout, and its Export writes the list
// where the file dialog was told.
TEST_F(WindowManagerDesktop, MenuOpensAtThePointerOrUnderTheReadoutAndItsExportWritesTheList)
{
    // Channel 1 at 87.50, which StartPlayer waits to see drawn.
    install.WritePresets("[Station]\n9640=City\n[Channel]\nNum=9\n1=8750\n2=9640\n3=8750\n4=8750\n"
                         "5=8750\n6=8750\n7=8750\n8=8750\n9=8750\n");
    const QPoint radio = StartPlayer();
    ASSERT_GE(radio.x(), 0) << "the radio did not come up";
    const QString menuTitle = QStringLiteral("Radio menu");
    const auto menuAt = [&] { return VisibleWindowOrigin(session, menuTitle); };
    const auto closeMenu = [&] {
        session.XdoTool({QStringLiteral("key"), QStringLiteral("Escape")});
        return WaitFor([&] { return menuAt().x() < 0; }, 3000);
    };

    const QPoint empty = radio + QPoint(30, 300);
    MovePointer(empty);
    session.XdoTool({QStringLiteral("click"), QStringLiteral("3")});
    ASSERT_TRUE(WaitFor([&] { return menuAt().x() >= 0; }, 5000)) << "no menu on a right click on empty face";
    EXPECT_EQ(menuAt(), empty);
    ASSERT_TRUE(closeMenu());

    MovePointer(radio + ControlPoint(QStringLiteral("RES\\MainBtn\\bu_tune_mask.bmp"), 201, 221));
    session.XdoTool({QStringLiteral("click"), QStringLiteral("3")});
    EXPECT_FALSE(WaitFor([&] { return menuAt().x() >= 0; }, 1000)) << "a right click on a control opened the menu";

    MovePointer(QPoint(5, Screen.height() - 5));
    session.XdoTool({QStringLiteral("key"), QStringLiteral("shift+F10")});
    ASSERT_TRUE(WaitFor([&] { return menuAt().x() >= 0; }, 5000)) << "no menu on Shift+F10";
    EXPECT_EQ(menuAt(), radio + QPoint(145, 140));

    // E is Export's mnemonic; the file dialog takes a whole path.
    QTemporaryDir out;
    const QString list = QDir(out.path()).filePath(QStringLiteral("list.csv"));
    session.XdoTool({QStringLiteral("key"), QStringLiteral("e")});
    ASSERT_TRUE(WaitFor([&] { return VisibleWindowOrigin(session, QStringLiteral("Export Station List")).x() >= 0; },
                        5000))
        << "Export did not open its file dialog";
    session.XdoTool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    session.XdoTool({QStringLiteral("type"), list});
    session.XdoTool({QStringLiteral("key"), QStringLiteral("Return")});
    QFile written(list);
    ASSERT_TRUE(WaitFor([&] { return written.exists() && written.size() > 0; }, 5000)) << "no list written";
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("channel,frequency_mhz,name\r\n1,87.50,\r\n2,96.40,City\r\n"));
}

} // namespace
