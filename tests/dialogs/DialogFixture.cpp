/*
 * Shared fixture for the dialog tests: builds the radio window with its store, edit and entry
 * dialogs on one state and message object, counts each dialog's shows, and queues checks to run
 * once a dialog is open. A repeating watchdog closes any modal dialog still open at each 10-second
 * tick and fails the case, so a check that forgets to close its dialog ends instead of hanging.
 * Mouse and key helpers send synthetic events straight to widgets; CanvasShows and ChannelSection
 * compare drawn pictures and build preset text.
 */
#include "DialogFixture.h"

#include "skin/SkinImage.h"
#include "SkinPicture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Counts Show events per watched widget into the fixture's map and returns false so each show goes
// on as usual.
class ShowCounter : public QObject {
public:
    ShowCounter(std::map<const QWidget*, int>& shows, QObject* parent) : QObject(parent), m_shows(shows) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++m_shows[static_cast<QWidget*>(watched)];
        return false;
    }

private:
    std::map<const QWidget*, int>& m_shows;
};

void SendMouse(SkinDialog* dialog, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    // Press and release carry LeftButton as the changed button and move carries none; buttons is
    // the held state, so a release reports no button held.
    QMouseEvent event(type, QPointF(at), dialog->imgBackground->mapToGlobal(QPointF(at)),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(dialog->imgBackground, &event);
}

}

DialogFixture::DialogFixture()
{
    // Repeating, so a dialog opened later in the same case is caught as well.
    m_watchdog.setSingleShot(false);
    m_watchdog.setInterval(10000);
    QObject::connect(&m_watchdog, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "a dialog stayed open: " << modal->windowTitle().toStdString();
            modal->close();
        }
    });
    m_watchdog.start();
}

DialogFixture::~DialogFixture()
{
    m_watchdog.stop();
}

TfrmRadio& DialogFixture::CreateWithDialogs()
{
    TfrmRadio& window = Create();
    store = new TfrmStore(state, &messages, &window);
    edit = new TfrmEdit(state, &messages, &window);
    // The entry dialog is a child of the editor, which is told of it so it can open it.
    entry = new TfrmEditSub(state, &messages, edit);
    edit->SetEntryDialog(entry);
    window.SetDialogs(store, edit);
    // Parented to the window so it is deleted with it; the map it writes to belongs to the
    // fixture.
    m_showCounter = new ShowCounter(m_shows, &window);
    for (QWidget* dialog : std::initializer_list<QWidget*>{store, edit, entry})
        dialog->installEventFilter(m_showCounter);
    window.show();
    return window;
}

void DialogFixture::TearDown()
{
    // Each WhenShown adds one and its queued action removes it, so a nonzero count means a dialog
    // never opened to run its checks.
    EXPECT_EQ(m_pendingActions, 0) << "a dialog the case waited for never opened";
}

void DialogFixture::WhenShown(QDialog* dialog, std::function<void()> action)
{
    ++m_pendingActions;
    // A zero-delay shot runs on the next pass of whichever event loop is running, the dialog's own
    // once the command opens it; with dialog as context it is dropped if the dialog is destroyed
    // first.
    QTimer::singleShot(0, dialog, [this, dialog, action = std::move(action)] {
        --m_pendingActions;
        EXPECT_TRUE(dialog->isVisible()) << "the dialog did not open";
        action();
    });
}

int DialogFixture::Shows(QWidget* dialog) const
{
    const auto found = m_shows.find(dialog);
    // A dialog that was never shown counts 0.
    return found == m_shows.end() ? 0 : found->second;
}

QPoint DialogFixture::Inside(const QRegion& region)
{
    // The centre of the region's first rectangle lies inside the region; an empty region gives
    // (-1, -1).
    return region.isEmpty() ? QPoint(-1, -1) : region.begin()->center();
}

void DialogFixture::Press(SkinDialog* dialog, QPoint at)
{
    SendMouse(dialog, QEvent::MouseButtonPress, at, Qt::LeftButton);
}

void DialogFixture::Release(SkinDialog* dialog, QPoint at)
{
    SendMouse(dialog, QEvent::MouseButtonRelease, at, Qt::NoButton);
}

void DialogFixture::Move(SkinDialog* dialog, QPoint at)
{
    SendMouse(dialog, QEvent::MouseMove, at, Qt::NoButton);
}

void DialogFixture::Click(SkinDialog* dialog, QPoint at)
{
    Press(dialog, at);
    Release(dialog, at);
}

void DialogFixture::Key(QWidget* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

void DialogFixture::Type(QWidget* target, const QString& text)
{
    for (QChar c : text) {
        // Digits map to Qt::Key_0 to Qt::Key_9 and other characters to their uppercase code, which
        // for Latin letters equals the Qt key, e.g. 'a' gives Qt::Key_A while the event text stays
        // "a".
        const int key = c.isDigit() ? Qt::Key_0 + c.digitValue() : c.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(target, &release);
    }
}

// Compares the picture pixel by pixel with the canvas at (x, y), skipping columns left of
// fromColumn and, when keyed, pixels in the transparent key colour; the first mismatch returns
// false.
bool DialogFixture::CanvasShows(const QImage& canvas, int x, int y, const QString& resPath, bool keyed,
                                int fromColumn) const
{
    const QImage picture = Picture(resPath);
    for (int row = 0; row < picture.height(); ++row)
        for (int column = fromColumn; column < picture.width(); ++column) {
            const QRgb pixel = picture.pixel(column, row);
            if (keyed && pixel == TransparentKey())
                continue;
            if (canvas.pixel(x + column, y + row) != pixel)
                return false;
        }
    return true;
}

QByteArray DialogFixture::ChannelSection(const std::vector<int>& frequencies)
{
    // ChannelSection({8760, 8770}) gives "[Channel]\nNum=2\n1=8760\n2=8770\n", channels numbered
    // from 1.
    QByteArray text = "[Channel]\nNum=" + QByteArray::number(static_cast<int>(frequencies.size())) + "\n";
    for (std::size_t k = 0; k < frequencies.size(); ++k)
        text += QByteArray::number(static_cast<int>(k + 1)) + "=" + QByteArray::number(frequencies[k]) + "\n";
    return text;
}
