#include "LateEndings.h"
#include "RadioOpsFixture.h"

#include "face/ChannelRows.h"
#include "PaintSpy.h"
#include "PlatformError.h"
#include "skin/SkinImage.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>

namespace {

using FaceChecks::SlotPoint;

// A point of the face that belongs to no control and no list row.
const QPoint EmptyFace(30, 300);

class RadioSkin : public RadioOpsFixture {
protected:
    TfrmRadio& Radio(int channels = 9)
    {
        WritePresets("[Channel]\nNum=" + QByteArray::number(channels) + "\n");
        return Shown(9000);
    }

    bool Shows(int slot, const char* look) const
    {
        static const struct {
            int slot;
            int x;
            int y;
            const char* base;
        } places[] = {{0, 449, 137, "bu_power"}, {4, 156, 263, "bu_2"}, {5, 190, 255, "bu_3"},
                      {9, 67, 221, "bu_tuneL"},  {12, 168, 221, "bu_scanR"}, {13, 201, 221, "bu_tuneR"}};
        for (const auto& place : places)
            if (place.slot == slot)
                return FaceShows(place.x, place.y,
                                 QStringLiteral("RES\\MainBtn\\") + place.base + QLatin1String(look) + ".bmp");
        return false;
    }

    // The row's look where its frequency text does not cover it.
    bool RowShows(int row, const char* picture) const
    {
        const ChannelRowPlace place = ChannelRow(row);
        const QImage look = Picture(QStringLiteral("RES\\MainBtn\\") + QLatin1String(picture));
        const QRect text(place.textX, place.textY, 6 * 7, 11);
        for (int y = 0; y < look.height(); ++y)
            for (int x = 0; x < look.width(); ++x) {
                const QPoint at(place.pictureX + x, place.pictureY + y);
                if (!text.contains(at) && Face().pixel(at) != look.pixel(x, y))
                    return false;
            }
        return true;
    }
};

TEST_F(RadioSkin, WindowIsMovedOnlyByALeftPressOnEmptyFace)
{
    TfrmRadio& radio = Radio();
    radio.imgBackgroundMouseDown(Qt::RightButton, EmptyFace.x(), EmptyFace.y());
    radio.imgBackgroundMouseDown(Qt::MiddleButton, EmptyFace.x(), EmptyFace.y());
    EXPECT_FALSE(radio.HoldingWindow());
    radio.imgBackgroundMouseDown(Qt::LeftButton, EmptyFace.x(), EmptyFace.y());
    EXPECT_TRUE(radio.HoldingWindow());
}

// Without a window system that moves windows (as here), the window follows
// the pointer by hand: only once it has gone the drag distance with the
// button down, then by the whole way from the press. A click, or a press
// whose release went elsewhere, moves nothing.
TEST_F(RadioSkin, ADragOnEmptyFaceMovesTheWindowAndAClickDoesNot)
{
    TfrmRadio& radio = Radio();
    radio.move(200, 150);
    const QPoint start = radio.pos();
    const QPoint press = radio.imgBackground->mapToGlobal(EmptyFace);
    const auto send = [&](QEvent::Type type, QPoint by, Qt::MouseButtons held) {
        const QPoint global = press + by;
        QMouseEvent event(type, radio.imgBackground->mapFromGlobal(global), global,
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(radio.imgBackground, &event);
    };
    const int distance = QGuiApplication::styleHints()->startDragDistance();

    send(QEvent::MouseButtonPress, {}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {}, Qt::NoButton);
    send(QEvent::MouseMove, QPoint(60, 40), Qt::NoButton);
    EXPECT_EQ(radio.pos(), start) << "a click moved the window";

    send(QEvent::MouseButtonPress, {}, Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(distance - 1, 0), Qt::LeftButton);
    EXPECT_EQ(radio.pos(), start) << "moved before the drag distance";
    send(QEvent::MouseMove, QPoint(distance, 0), Qt::LeftButton);
    EXPECT_EQ(radio.pos(), start + QPoint(distance, 0));
    send(QEvent::MouseMove, QPoint(-30, 45), Qt::LeftButton);
    EXPECT_EQ(radio.pos(), start + QPoint(-30, 45));
    send(QEvent::MouseButtonRelease, QPoint(-30, 45), Qt::NoButton);
    EXPECT_FALSE(radio.HoldingWindow());
    send(QEvent::MouseMove, QPoint(50, 50), Qt::NoButton);
    EXPECT_EQ(radio.pos(), start + QPoint(-30, 45)) << "the window follows after the release";

    const QPoint moved = radio.pos();
    send(QEvent::MouseButtonPress, QPoint(-30, 45), Qt::LeftButton);
    send(QEvent::MouseMove, QPoint(80, 80), Qt::NoButton);
    EXPECT_FALSE(radio.HoldingWindow()) << "a release that went elsewhere still holds the window";
    EXPECT_EQ(radio.pos(), moved);
}

// A move over the place the last move drew over (the empty face, a control)
// draws again only once something on the face changed since: until then it
// reads no picture, so one gone from the skin meanwhile goes unnoticed.
TEST_F(RadioSkin, AMoveOverTheEmptyFaceReadsNoPictureUntilTheFaceChanged)
{
    TfrmRadio& radio = Radio();
    radio.imgBackgroundMouseMove(EmptyFace.x(), EmptyFace.y());
    LoseSkinPicture("RES\\MainBtn\\bu_tuneR.bmp");
    EXPECT_NO_THROW(radio.imgBackgroundMouseMove(EmptyFace.x(), EmptyFace.y()));

    // The second button lights up and leaves: the looks are drawn again.
    const QPoint second = SlotPoint(state, 4);
    radio.imgBackgroundMouseMove(second.x(), second.y());
    ASSERT_TRUE(Shows(4, "_o"));
    EXPECT_THROW(radio.imgBackgroundMouseMove(EmptyFace.x(), EmptyFace.y()), PlatformError);
}

TEST_F(RadioSkin, AMoveOverALitControlReadsNoPictureUntilTheFaceChanged)
{
    TfrmRadio& radio = Radio();
    const QPoint second = SlotPoint(state, 4);
    radio.imgBackgroundMouseMove(second.x(), second.y());
    ASSERT_TRUE(Shows(4, "_o"));
    LoseSkinPicture("RES\\MainBtn\\bu_2_o.bmp");
    EXPECT_NO_THROW(radio.imgBackgroundMouseMove(second.x(), second.y()));

    radio.imgBackgroundMouseMove(EmptyFace.x(), EmptyFace.y());
    EXPECT_THROW(radio.imgBackgroundMouseMove(second.x(), second.y()), PlatformError);
}

// A state that picks a control's normal look, changed without a drawing,
// still shows at the next move over the empty face.
TEST_F(RadioSkin, AMoveOverThePlainFaceShowsALookTheStateChanged)
{
    TfrmRadio& radio = Radio();
    radio.imgBackgroundMouseMove(EmptyFace.x(), EmptyFace.y());
    ASSERT_TRUE(FaceShows(258, 242, "RES\\MainBtn\\bu_5a.bmp"));
    state.MuteOn = 1;
    radio.imgBackgroundMouseMove(EmptyFace.x(), EmptyFace.y());
    EXPECT_TRUE(FaceShows(258, 242, "RES\\MainBtn\\bu_5.bmp"));
}

TEST_F(RadioSkin, PressShowsThePressedLookAndSetsItsFlag)
{
    TfrmRadio& radio = Radio();
    const QPoint tuneUp = SlotPoint(state, 13);
    radio.imgBackgroundMouseDown(Qt::RightButton, tuneUp.x(), tuneUp.y());
    EXPECT_TRUE(Shows(13, "_d"));
    EXPECT_EQ(state.ButtonPressed[13], 1);
    EXPECT_FALSE(radio.HoldingWindow());

    // Moving over the held control keeps its pressed look.
    radio.imgBackgroundMouseMove(tuneUp.x(), tuneUp.y());
    EXPECT_TRUE(Shows(13, "_d"));

    const QPoint knob = SlotPoint(state, 14);
    radio.imgBackgroundMouseDown(Qt::RightButton, knob.x(), knob.y());
    EXPECT_EQ(state.ButtonPressed[14], 0) << "only a left press arms the knob";
    radio.imgBackgroundMouseDown(Qt::LeftButton, knob.x(), knob.y());
    EXPECT_EQ(state.ButtonPressed[14], 1);
}

TEST_F(RadioSkin, WithTheRadioOffOnlyTheWindowButtonsReact)
{
    TfrmRadio& radio = Radio();
    const QPoint power = SlotPoint(state, 0);
    radio.imgBackgroundMouseUp(Qt::LeftButton, power.x(), power.y());
    ASSERT_EQ(state.RadioMode, 0);

    const QImage off = Face().copy();
    const QPoint tuneUp = SlotPoint(state, 13);
    radio.imgBackgroundMouseMove(tuneUp.x(), tuneUp.y());
    radio.imgBackgroundMouseDown(Qt::LeftButton, tuneUp.x(), tuneUp.y());
    EXPECT_EQ(state.ButtonPressed[13], 0);
    EXPECT_FALSE(radio.HoldingWindow()) << "a control's area never moves the window";
    EXPECT_FALSE(Shows(13, "_o"));
    EXPECT_FALSE(Shows(13, "_d"));

    radio.imgBackgroundMouseMove(power.x(), power.y());
    EXPECT_TRUE(Shows(0, "_o"));
    EXPECT_EQ(radio.imgBackground->Hint(), QStringLiteral("Power On/Off (P)"));
    EXPECT_NE(off, Face());

    const ChannelRowPlace left = ChannelRow(0);
    radio.imgBackgroundMouseDown(Qt::LeftButton, left.pictureX + 5, left.pictureY + 4);
    EXPECT_FALSE(radio.HoldingWindow()) << "the left column always counts as a control";
    const ChannelRowPlace right = ChannelRow(6);
    radio.imgBackgroundMouseDown(Qt::LeftButton, right.pictureX + 5, right.pictureY + 4);
    EXPECT_TRUE(radio.HoldingWindow()) << "the right column is empty face while the radio is off";
}

TEST_F(RadioSkin, RowsAboveTheCountShowNothingButStillHoldTheWindow)
{
    TfrmRadio& radio = Radio(3);
    const ChannelRowPlace fourth = ChannelRow(3);
    const QImage before = Face().copy();
    radio.imgBackgroundMouseMove(fourth.pictureX + 5, fourth.pictureY + 4);
    radio.imgBackgroundMouseDown(Qt::LeftButton, fourth.pictureX + 5, fourth.pictureY + 4);
    EXPECT_EQ(state.ChannelPressed[3], 0);
    EXPECT_FALSE(radio.HoldingWindow());

    const ChannelRowPlace second = ChannelRow(1);
    radio.imgBackgroundMouseMove(second.pictureX + 5, second.pictureY + 4);
    EXPECT_TRUE(RowShows(1, "channel_o.bmp"));
    EXPECT_EQ(state.ChannelHover[1], 1);
    radio.imgBackgroundMouseDown(Qt::LeftButton, second.pictureX + 5, second.pictureY + 4);
    EXPECT_TRUE(RowShows(1, "channel_d.bmp"));
    EXPECT_EQ(state.ChannelPressed[1], 1);
    EXPECT_TRUE(FaceChecks::ShowsDigits(Face(), AppDir(), second.textX, second.textY, state.ChannelFreqText[2],
                                        false, 6))
        << "the row's frequency is written over its look";
}

TEST_F(RadioSkin, ARowPressLetGoElsewhereLeavesNoPressedLook)
{
    TfrmRadio& radio = Radio();
    const ChannelRowPlace second = ChannelRow(1);
    radio.imgBackgroundMouseDown(Qt::LeftButton, second.pictureX + 5, second.pictureY + 4);
    ASSERT_EQ(state.ChannelPressed[1], 1);
    // The user changes their mind and lets go over empty face.
    radio.imgBackgroundMouseUp(Qt::LeftButton, EmptyFace.x(), EmptyFace.y());
    EXPECT_EQ(state.ChannelPressed[1], 0);

    radio.imgBackgroundMouseMove(second.pictureX + 5, second.pictureY + 4);
    EXPECT_TRUE(RowShows(1, "channel_o.bmp")) << "the row is hovered, not pressed";
}

TEST_F(RadioSkin, HoverRepaintsNeighboursAndSetsHints)
{
    TfrmRadio& radio = Radio();
    const QPoint scanUp = SlotPoint(state, 12);
    const QPoint tuneUp = SlotPoint(state, 13);
    radio.imgBackgroundMouseMove(scanUp.x(), scanUp.y());
    EXPECT_TRUE(Shows(12, "_o"));
    EXPECT_EQ(radio.imgBackground->Hint(), QStringLiteral("Scan Up (Shift+Right, PgUp)"));
    EXPECT_TRUE(radio.imgBackground->ShowHint());

    radio.imgBackgroundMouseMove(tuneUp.x(), tuneUp.y());
    EXPECT_TRUE(Shows(13, "_o"));
    EXPECT_TRUE(Shows(12, "")) << "the neighbour goes back to normal";
    EXPECT_EQ(radio.imgBackground->Hint(), QStringLiteral("Tune Up (Right)"));

    // A jump to a control that is no neighbour leaves the hover look.
    const QPoint tuneDown = SlotPoint(state, 9);
    radio.imgBackgroundMouseMove(tuneDown.x(), tuneDown.y());
    EXPECT_TRUE(Shows(13, "_o"));

    const QPoint output = SlotPoint(state, 6);
    radio.imgBackgroundMouseMove(output.x(), output.y());
    EXPECT_EQ(radio.imgBackground->Hint(), QStringLiteral("Earphone (O)"));
    EXPECT_TRUE(FaceShows(225, 249, QStringLiteral("RES\\MainBtn\\bu_4a_o.bmp")));

    radio.imgBackgroundMouseMove(EmptyFace.x(), EmptyFace.y());
    EXPECT_FALSE(radio.imgBackground->ShowHint());
    EXPECT_TRUE(Shows(13, ""));
    EXPECT_TRUE(Shows(9, ""));
}

TEST_F(RadioSkin, AMoveSendsOneUpdateOfWhatChangedAndNoneWhenNothingDid)
{
    TfrmRadio& radio = Radio();
    PaintSpy spy(radio.imgBackground);
    const QPoint scanUp = SlotPoint(state, 12);
    const QPoint tuneUp = SlotPoint(state, 13);
    const QSize key = Picture(QStringLiteral("RES\\MainBtn\\bu_tuneR.bmp")).size();
    const QRect scanUpPicture(QPoint(168, 221), key);
    const QRect tuneUpPicture(QPoint(201, 221), key);
    // The first move off the controls gives every control its normal look.
    radio.imgBackgroundMouseMove(EmptyFace.x(), EmptyFace.y());
    radio.imgBackgroundMouseMove(scanUp.x(), scanUp.y());
    spy.Settle();

    // Scan Up goes back to normal and Tune Up lights: both in one update,
    // the rectangle around the two, not the whole face.
    radio.imgBackgroundMouseMove(tuneUp.x(), tuneUp.y());
    ASSERT_EQ(spy.Painted().size(), 1u);
    const QRegion update = spy.painted.front();
    EXPECT_EQ(update.rectCount(), 1);
    EXPECT_TRUE((scanUpPicture | tuneUpPicture).contains(update.boundingRect())) << "more than the two keys";
    EXPECT_TRUE(update.intersects(scanUpPicture) && update.intersects(tuneUpPicture));
    spy.Settle();

    // Every picture this move draws is already on the face.
    radio.imgBackgroundMouseMove(tuneUp.x() + 1, tuneUp.y());
    EXPECT_TRUE(spy.Painted().empty());

    radio.imgBackgroundMouseMove(EmptyFace.x(), EmptyFace.y());
    ASSERT_EQ(spy.Painted().size(), 1u);
    EXPECT_TRUE(tuneUpPicture.contains(spy.painted.front().boundingRect()));
    spy.Settle();
    radio.imgBackgroundMouseMove(EmptyFace.x() + 5, EmptyFace.y());
    EXPECT_TRUE(spy.Painted().empty());
}

TEST_F(RadioSkin, KnobAndUnusedSlotDoNothingOnHover)
{
    TfrmRadio& radio = Radio();
    const QPoint tuneUp = SlotPoint(state, 13);
    radio.imgBackgroundMouseMove(tuneUp.x(), tuneUp.y());
    const QImage before = Face().copy();
    const QPoint knob = SlotPoint(state, 14);
    radio.imgBackgroundMouseMove(knob.x(), knob.y());
    EXPECT_EQ(Face(), before);
    EXPECT_EQ(radio.imgBackground->Hint(), QStringLiteral("Tune Up (Right)"));
    EXPECT_EQ(state.ButtonRegions[7], nullptr);
    EXPECT_EQ(state.ButtonRegionCount, 17);
}

TEST_F(RadioSkin, RestoreChannelRowsKeepsTheNamedRow)
{
    TfrmRadio& radio = Radio();
    for (int row : {1, 2}) {
        const ChannelRowPlace place = ChannelRow(row);
        radio.imgBackgroundMouseMove(place.pictureX + 5, place.pictureY + 4);
    }
    // Moving from row 1 to row 2 already put row 1 back; light it again.
    state.ChannelHover[1] = 1;
    radio.RestoreChannelRows(3);
    EXPECT_EQ(state.ChannelHover[1], 0);
    EXPECT_TRUE(RowShows(1, "channel.bmp"));
    EXPECT_EQ(state.ChannelHover[2], 1);
    EXPECT_TRUE(RowShows(2, "channel_o.bmp"));
}

// Masks that as a window shape would make a request the display refuses.
struct HostileMask {
    const char* name;
    QSize size;
    bool checkerboard;
};

QImage MaskPicture(const HostileMask& row)
{
    QImage mask(row.size, QImage::Format_RGB32);
    mask.fill(Qt::black);
    if (row.checkerboard)
        for (int y = 0; y < mask.height(); ++y)
            for (int x = (y % 2); x < mask.width(); x += 2)
                mask.setPixel(x, y, qRgb(255, 189, 255));
    return mask;
}

class RadioWindowShape : public RadioOpsFixture, public ::testing::WithParamInterface<HostileMask> {};

// The face that could not be built ends its helpers while it is still a
// face, as its destructor would.
TEST_P(RadioWindowShape, AMaskNoFaceCouldNeedIsRefusedNamingTheFile)
{
    replacedSkinFiles["mask.bmp"] = MaskPicture(GetParam());
    LateEndings endings;
    try {
        Create();
        ADD_FAILURE() << "the mask was taken";
    } catch (const PlatformError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot use picture " + AppDir().toStdString() + "RES/mask.bmp as the window's shape");
    }
    EXPECT_EQ(endings.Late(), 0) << "children ended after the face";
}

INSTANTIATE_TEST_SUITE_P(Masks, RadioWindowShape,
                         ::testing::Values(HostileMask{"LargeCheckerboard", {2500, 2500}, true},
                                           HostileMask{"CheckerboardOfTheFacesSize", {508, 340}, true},
                                           HostileMask{"OnePixelWiderThanTheFace", {509, 340}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A row above the list's count shows no text, whatever the hover left
// behind: the channel it named may have been deleted with its text kept.
TEST_F(RadioSkin, ARowAboveTheCountNeverShowsText)
{
    TfrmRadio& radio = Radio(13);
    // Hover row 3 (channel 4), then go straight to the next-page button
    // and release there: page 2 holds channel 13 alone.
    const ChannelRowPlace fourth = ChannelRow(3);
    radio.imgBackgroundMouseMove(fourth.pictureX + 5, fourth.pictureY + 4);
    ASSERT_EQ(state.ChannelHover[3], 1);
    const QPoint next = SlotPoint(state, 15);
    radio.imgBackgroundMouseMove(next.x(), next.y());
    radio.imgBackgroundMouseUp(Qt::LeftButton, next.x(), next.y());
    ASSERT_EQ(state.ChannelPage, 2);
    EXPECT_EQ(state.ChannelHover, decltype(state.ChannelHover){}) << "a page change ends every row hover";

    // Row 3 of page 2 would show channel 16, deleted earlier.
    state.ChannelFreqText[16] = QStringLiteral("99.90");
    radio.imgBackgroundMouseMove(EmptyFace.x(), EmptyFace.y());
    EXPECT_TRUE(FaceShows(fourth.pictureX, fourth.pictureY, QStringLiteral("RES\\MainBtn\\channel.bmp")));

    // The same when a hover is left over a row the count no longer reaches.
    state.ChannelHover[3] = 1;
    radio.RestoreChannelRows(0);
    EXPECT_TRUE(FaceShows(fourth.pictureX, fourth.pictureY, QStringLiteral("RES\\MainBtn\\channel.bmp")));
    EXPECT_EQ(state.ChannelHover[3], 0);
}

} // namespace
