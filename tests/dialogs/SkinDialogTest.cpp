/*
 * Checks that each dialog's construction throws PlatformError when one of its skin pictures is
 * missing. It also checks that a store command whose first show failed can be repeated once the
 * picture is back. Each parameter pairs one picture with a factory for the dialog that needs it.
 * The fixture builds the main window first, so the dialog gets a parent.
 */
#include "DialogFixture.h"

#include "PlatformError.h"
#include "skin/SkinImage.h"

#include <QFile>

#include <memory>

namespace {

// The dialogs read their pictures only for their first show, yet a picture
// missing from the skin still stops the program's start.
struct StartPicture {
    const char* name;
    const char* picture;
    // Builds the dialog under test from the shared state, the message sink and the parent window.
    std::function<std::unique_ptr<QWidget>(RadioState&, UserMessages*, QWidget*)> create;
};

void PrintTo(const StartPicture& start, std::ostream* out)
{
    *out << start.name;
}

class DialogStartTest : public DialogFixture, public ::testing::WithParamInterface<StartPicture> {};

TEST_P(DialogStartTest, AMissingPictureStopsTheDialogsCreation)
{
    TfrmRadio& window = Create();
    // The picture is lost only after the main window is built, so the dialog's construction is the
    // step that meets the gap.
    LoseSkinPicture(QString::fromLatin1(GetParam().picture));
    EXPECT_THROW(GetParam().create(state, &messages, &window), PlatformError);
}

template <typename Dialog>
std::unique_ptr<QWidget> Make(RadioState& state, UserMessages* messages, QWidget* parent)
{
    return std::make_unique<Dialog>(state, messages, parent);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, DialogStartTest,
    ::testing::Values(StartPicture{"StoreBackground", "RES\\Extend\\panel_bg.bmp", Make<TfrmStore>},
                      StartPicture{"StoreField", "RES\\Extend\\field_store.bmp", Make<TfrmStore>},
                      StartPicture{"EditorBackground", "RES\\Extend\\panel_edit.bmp", Make<TfrmEdit>},
                      StartPicture{"EditorRowMask", "RES\\Extend\\bar_mask.bmp", Make<TfrmEdit>},
                      StartPicture{"EntryField", "RES\\Extend\\field_editchannel.bmp", Make<TfrmEditSub>},
                      StartPicture{"EntryButtonMask", "RES\\Extend\\bu_mask.bmp", Make<TfrmEditSub>}),
    [](const auto& info) { return std::string(info.param.name); });

class SkinDialogTest : public DialogFixture {};

// A picture that goes missing before the first show opens no dialog; once
// it is back, the next show opens the dialog whole.
TEST_F(SkinDialogTest, AFirstShowWithoutItsPictureIsRetriedWhole)
{
    CreateWithDialogs();
    const QString field = QStringLiteral("RES\\Extend\\field_store.bmp");
    // The picture's bytes are kept so that the same file can be written back after the failed
    // show.
    QFile file(AppDir() + QStringLiteral("RES/Extend/field_store.bmp"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();

    LoseSkinPicture(field);
    EXPECT_THROW(radio->StoreCommand(), PlatformError);
    EXPECT_FALSE(store->isVisible());
    EXPECT_EQ(Shows(store), 0);

    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // The checks are registered before the command so that they run while the dialog is on screen.
    // Escape then leaves the dialog, which the command reports as StoreResult 2.
    WhenShown(store, [&] {
        // The field picture stands at 105, 60 and the OK region is set, so the retried first show
        // ran its whole setup.
        EXPECT_TRUE(CanvasShows(store->imgBackground->Canvas(), 105, 60, field, false));
        EXPECT_FALSE(store->StoreOkRegion.isEmpty());
        Key(store, Qt::Key_Escape);
    });
    radio->StoreCommand();
    EXPECT_EQ(state.StoreResult, 2);
}

} // namespace
