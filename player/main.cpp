#include "AcpiDevice.h"
#include "desktop/HeldKeys.h"
#include "desktop/MprisService.h"
#include "desktop/PlatformChoice.h"
#include "desktop/ScreenScale.h"
#include "dialogs/Edit.h"
#include "dialogs/Editsub.h"
#include "dialogs/Store.h"
#include "face/AfterFirstPaint.h"
#include "face/Radio.h"
#include "Mixer.h"
#include "presets/FileSystemCalls.h"
#include "presets/PresetLocation.h"
#include "session/FontWarmUp.h"
#include "session/FreedMemory.h"
#include "session/SessionEnd.h"
#include "session/SessionEvents.h"
#include "session/SolvaneApplication.h"
#include "session/UserMessages.h"
#include "SingleInstance.h"
#include "skin/ProgramIcon.h"

#include <QDir>

#include <exception>
#include <memory>

int main(int argc, char* argv[])
{
    // A preset write past the file-size limit is shown as a refused write;
    // the signal would end the program before the close sequence has run.
    ReportFileSizeLimitAsError();

    // A second copy ends at once, silently: the running one is not touched.
    const SingleInstanceClaim claim = ClaimSingleInstance("SolvaneMutex");
    if (claim.result == SingleInstanceClaim::Result::HeldElsewhere)
        return 0;
    // Read while the libraries load and the face is built: the face's first
    // text needs it.
    FontWarmUp fonts;
    // The window opens the mixer where it always does, in its creation,
    // without waiting there for the sound system's configuration.
    MixerOpening mixerOpening;

    // The program ignores its command line: Qt is shown none of it, so not
    // even its own options (-geometry, -platform, -style, ...) act.
    char programName[] = "solvane";
    int qtArgc = 1;
    char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : programName, nullptr};
    ChooseQtPlatform();
    UseWholeScreenScale();
    // The face changes a few hundred pixels at a time, which cost nothing to
    // send through the X connection. Through shared memory each paint first
    // waits for the server's answer to a request of its own, waking a second
    // thread and the program again on every tick of the clock.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    // The menu entry "solvane.desktop" that the desktop matches the windows
    // to (its name, icon, task bar grouping).
    QGuiApplication::setDesktopFileName(QStringLiteral("solvane"));
    DesktopMessages messages;
    SolvaneApplication app(qtArgc, qtArgv, messages);
    // Before any window: a key held down never acts twice where a press
    // acts once, nor in a window that came up while it was held.
    HeldKeys heldKeys;
    // A lock place that someone else may have planted is neither used nor
    // quietly passed over: the user is told where it is.
    if (claim.result == SingleInstanceClaim::Result::Refused) {
        messages.Show({QString::fromStdString(claim.problem), QString::fromLatin1(ApplicationTitle), MessageIcon::Stop});
        return 0;
    }
    // Heard from the start: the session may end while a start-up error
    // waits for its OK.
    SessionEvents session;
    SessionEnd end(session);
    try {
        RadioServices services;
        // The program's real folder, also when it was started through a link
        // such as an installed launcher on the PATH.
        services.AppDir = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
        // Safe only now that this copy holds the single-instance claim: no
        // other copy can be half way through a write.
        services.PresetFilePath = PreparePresetFile(services.AppDir, UserPresetFolder());
        const QString appDir = services.AppDir;
        services.Messages = &messages;
        services.CreateAcpiDevice = [] { return CreateAcpiDevice(); };
        services.OpenMixer = [&mixerOpening] { return mixerOpening.Take(); };

        RadioState state;
        TfrmRadio frmRadio(state, std::move(services));
        end.SetRadio(&frmRadio);
        if (frmRadio.TerminateRequested())
            return 0;
        if (end.Ended()) {
            frmRadio.FormClose();
            return 0;
        }
        TfrmStore frmStore(state, &messages, &frmRadio);
        TfrmEdit frmEdit(state, &messages, &frmRadio);
        TfrmEditSub frmEditSub(state, &messages, &frmEdit);
        frmEdit.SetEntryDialog(&frmEditSub);
        frmRadio.SetDialogs(&frmStore, &frmEdit);

        QObject::connect(&session, &SessionEvents::Resumed, &frmRadio, [&frmRadio] { frmRadio.ResumeFromSuspend(); });

        fonts.Finish();
        frmRadio.show();
        // An error of the first show waits for its OK before the event loop
        // runs; a session that ended meanwhile has closed the radio already.
        if (end.Ended())
            return 0;
        // Only the face stands between the start and the face: the task
        // bar's icon, the buses of the desktop and of the system come once it
        // is painted. On the session bus only then, the desktop also never
        // sees a player without a station.
        std::unique_ptr<MprisService> mpris;
        AfterFirstPaint(frmRadio, [&] {
            if (end.Ended() || !frmRadio.isVisible())
                return;
            app.setWindowIcon(ProgramIcon(appDir));
            session.WatchResume();
            mpris = std::make_unique<MprisService>(frmRadio);
            ReturnFreedMemory();
        });
        return app.exec();
    } catch (const std::exception& error) {
        end.SetRadio(nullptr);
        messages.Show({QString::fromUtf8(error.what()), QString::fromLatin1(ApplicationTitle), MessageIcon::Stop});
        return 0;
    }
}
