/*
 * Base of the skinned preset dialogs: construction fixes the size, modality, font and the face
 * picture, while widgets, pictures and hit regions are made on the first show through CreateForm.
 * Each non-spontaneous show event then runs the subclass's FormShow, and FocusFirstField follows
 * once the window is visible. All drawing goes onto the face picture's canvas, each draw handing
 * the changed area to Changed. Subclasses pass their own OK and Cancel regions and pressed flags
 * to the shared hover and press drawing. Enter calls OkKey; Escape and the window's close reach
 * Cancel through reject.
 */
#include "SkinDialog.h"

#include "Regions.h"
#include "session/UserMessages.h"
#include "skin/SkinImage.h"
#include "SkinPicture.h"

#include <QKeyEvent>
#include <QPainter>
#include <QShowEvent>

namespace {

// The colour outside a dialog's shape, fixed whatever the key colour.
constexpr std::uint32_t DialogShapeKey = 0x00FFBDFF;

}

SkinDialog::SkinDialog(RadioState& state, UserMessages* messages, QWidget* parent, QSize client)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_state(state), m_messages(messages)
{
    setFixedSize(client);
    setModal(true);
    QFont font;
    // MS Sans Serif first, Arial where it is not installed.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial")});
    font.setPixelSize(11);
    setFont(font);
    imgBackground = new SkinImage(this);
    imgBackground->move(0, 0);
}

void SkinDialog::ShowModal()
{
    // Made here, a picture that cannot be read leaves the caller before
    // any modal loop has begun.
    CreateForm();
    // The setVisible that exec triggers calls CreateForm again, which then does nothing, since
    // both flags are already set.
    exec();
}

void SkinDialog::CheckPictures(std::initializer_list<const char*> resPaths) const
{
    for (const char* resPath : resPaths)
        CheckSkinPicture(m_state.AppDir, QString::fromLatin1(resPath));
}

void SkinDialog::EnsureComponents()
{
    if (!m_componentsCreated) {
        // Set before the call, so a call back into EnsureComponents from inside CreateComponents
        // returns at once instead of building twice.
        m_componentsCreated = true;
        CreateComponents();
    }
}

void SkinDialog::CreateForm()
{
    EnsureComponents();
    if (!m_picturesCreated) {
        CreatePictures();
        // Set only after success: an exception from CreatePictures leaves the flag clear.
        m_picturesCreated = true;
    }
}

void SkinDialog::reject()
{
    // Cancel closes through Close, so exec returns Accepted for Cancel as well; the store dialog
    // reports the outcome in StoreResult instead.
    Cancel();
}

void SkinDialog::setVisible(bool visible)
{
    // Made before the window shows, so the show event's FormShow finds the widgets and hit
    // regions.
    if (visible)
        CreateForm();
    QDialog::setVisible(visible);
    if (visible)
        FocusFirstField();
}

void SkinDialog::Close()
{
    done(QDialog::Accepted);
}

void SkinDialog::LoadBackground(const QString& resPath)
{
    imgBackground->SetPicture(m_state.SkinPictures.Load(m_state.AppDir, resPath));
}

void SkinDialog::DrawPicture(int x, int y, const QString& resPath)
{
    imgBackground->Changed(DrawOpaque(imgBackground->Canvas(), x, y, m_state.SkinPictures.Load(m_state.AppDir, resPath)));
}

void SkinDialog::DrawKeyedPicture(int x, int y, const QString& resPath)
{
    imgBackground->Changed(
        DrawKeyed(imgBackground->Canvas(), x, y, m_state.SkinPictures.Load(m_state.AppDir, resPath), TransparentKey()));
}

const QColor SkinDialog::PaleCyan(215, 255, 255);
const QColor SkinDialog::LightCyan(128, 255, 255);
const QColor SkinDialog::DarkBlue(19, 100, 149);

void SkinDialog::FollowOkCancel(const OkCancelButtons& buttons, int x, int y)
{
    // A press that stays over the button keeps its pressed look while the pointer moves.
    if (PtInRegion(&buttons.ok, x, y)) {
        DrawKeyedPicture(OkPlace.x(), OkPlace.y(),
                         buttons.okPressed ? QStringLiteral("RES\\Extend\\bu_ok_d.bmp")
                                           : QStringLiteral("RES\\Extend\\bu_ok_o.bmp"));
    } else if (PtInRegion(&buttons.cancel, x, y)) {
        DrawKeyedPicture(CancelPlace.x(), CancelPlace.y(),
                         buttons.cancelPressed ? QStringLiteral("RES\\Extend\\bu_cancel_d.bmp")
                                               : QStringLiteral("RES\\Extend\\bu_cancel_o.bmp"));
    } else {
        // Redrawn on every move outside both buttons, even when they already look normal.
        DrawOkNormal();
        DrawCancelNormal();
    }
}

void SkinDialog::PressOkCancel(const OkCancelButtons& buttons, int x, int y)
{
    if (PtInRegion(&buttons.ok, x, y)) {
        DrawKeyedPicture(OkPlace.x(), OkPlace.y(), QStringLiteral("RES\\Extend\\bu_ok_d.bmp"));
        // Set only when the press hits the button; the subclass's mouse-up clears it.
        buttons.okPressed = 1;
    } else if (PtInRegion(&buttons.cancel, x, y)) {
        DrawKeyedPicture(CancelPlace.x(), CancelPlace.y(), QStringLiteral("RES\\Extend\\bu_cancel_d.bmp"));
        buttons.cancelPressed = 1;
    }
}

void SkinDialog::DrawOkNormal()
{
    DrawKeyedPicture(OkPlace.x(), OkPlace.y(), QStringLiteral("RES\\Extend\\bu_ok.bmp"));
}

void SkinDialog::DrawCancelNormal()
{
    DrawKeyedPicture(CancelPlace.x(), CancelPlace.y(), QStringLiteral("RES\\Extend\\bu_cancel.bmp"));
}

void SkinDialog::WriteText(int x, int y, const QString& text, const QFont& font, const QColor& colour,
                           const QRect& clip)
{
    QImage& canvas = imgBackground->Canvas();
    QPainter painter(&canvas);
    // The default empty QRect is invalid, which means no clip.
    if (clip.isValid())
        painter.setClipRect(clip);
    painter.setFont(font);
    painter.setPen(colour);
    QRect written;
    // The box runs from (x, y) to the canvas's bottom-right corner, and written receives the area
    // the text really takes.
    painter.drawText(QRect(x, y, canvas.width() - x, canvas.height() - y),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text, &written);
    // Smoothed glyph edges may reach a pixel past the text's box.
    written.adjust(-1, -1, 1, 1);
    imgBackground->Changed(clip.isValid() ? written & clip : written);
}

QFont SkinDialog::ArialFont(int pixelSize, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

void SkinDialog::ShapeWindow()
{
    // GetPictureRegion is optional in the state; without it the window stays rectangular and
    // controls get empty hit regions.
    if (!m_state.GetPictureRegion)
        return;
    const OwnedRegion shape(m_state.GetPictureRegion(&imgBackground->Canvas(), DialogShapeKey, 0));
    SetWindowRgn(this, shape.get());
}

QRegion SkinDialog::ControlRegion(const QImage& mask, int x, int y) const
{
    if (!m_state.GetPictureRegion)
        return QRegion();
    const OwnedRegion region(m_state.GetPictureRegion(&mask, m_state.TransparentColor, 0));
    if (!region)
        return QRegion();
    // The mask's region starts at (0, 0); moving it puts it over the button drawn at (x, y).
    OffsetRgn(region.get(), x, y);
    return *region;
}

void SkinDialog::ShowError(const std::exception& error)
{
    // With no message sink, the error is dropped and the dialog carries on as it is.
    if (m_messages)
        m_messages->Show({QString::fromUtf8(error.what()), QString::fromLatin1(ApplicationTitle), MessageIcon::Stop});
}

void SkinDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show, as when the window system shows the window again, would otherwise clear
    // the fields and, in the entry dialog's add mode, count a second new channel.
    if (!event->spontaneous())
        FormShow();
}

void SkinDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // Only a press made by a person acts: a dialog that stays (a
        // refused write) would save again on every repeat. The repeats of
        // a key held since before this dialog came on top never get here.
        if (event->isAutoRepeat())
            break;
        // Escape goes through reject so that it and the window's close share one Cancel path.
        if (event->key() == Qt::Key_Escape)
            reject();
        else
            OkKey();
        break;
    default:
        QDialog::keyPressEvent(event);
    }
}
