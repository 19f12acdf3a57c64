#pragma once

#include "AcpiDeviceRecording.h"
#include "face/Radio.h"
#include "MixerMemory.h"
#include "RecordingModule.h"
#include "session/UserMessages.h"

#include <QDateTime>
#include <QImage>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Messages the window would have shown, kept for the test to read.
class RecordedMessages : public UserMessages {
public:
    void Show(const UserMessage& message) override
    {
        shown.push_back(message);
        if (whileShown)
            whileShown();
    }
    std::vector<UserMessage> shown;
    // Runs while a message is up, as the user would see the program then.
    std::function<void()> whileShown;
};

// A temporary AppDir holding the generated skin (a link to the built RES
// tree), the picture-region library and the recording radio module, with an
// in-memory mixer, a recording ACPI device and a settable clock. Each case
// builds its main window with Create() after scripting what it needs.
class RadioFixture : public ::testing::Test {
protected:
    RadioFixture();
    ~RadioFixture() override;

    // Writes the preset file before the window reads it.
    void WritePresets(const QByteArray& contents);
    QByteArray ReadPresets() const;
    QString AppDir() const;

    // Constructs the main window (construction and creation event).
    TfrmRadio& Create();
    // Constructs and shows it: the tuner is switched on and the state
    // restored, as at a normal start.
    TfrmRadio& CreateShown();
    // Closes it: the close sequence runs.
    void Close();

    // The face canvas.
    const QImage& Face() const;
    // True when every pixel of the picture (its non-key pixels when keyed)
    // is on the face at (x, y).
    bool FaceShows(int x, int y, const QString& resPath, bool keyed = false) const;
    // The picture from the skin, for comparisons.
    QImage Picture(const QString& resPath) const;

    // The skin loses one picture while the program runs: the AppDir's RES
    // becomes a tree of its own, the built skin without that file.
    void LoseSkinPicture(const QString& resPath);

    std::vector<std::string> ModuleLog() const { return module->Log(); }

    QTemporaryDir dir;
    RadioState state;
    RecordedMessages messages;
    MixerMemory mixer;
    // When set, the window opens this mixer in place of the in-memory one.
    std::function<std::unique_ptr<Mixer>()> openMixer;
    // The recording device outlives the window, which closes and drops its
    // handle at close.
    AcpiDeviceRecording* acpi = nullptr;
    AcpiDeviceRecording::Presence acpiPresence = AcpiDeviceRecording::Presence::Present;
    QDateTime now = QDateTime(QDate(2026, 12, 11), QTime(9, 5, 7));
    std::unique_ptr<RecordingModule> module;
    RecordingModule::Variant moduleVariant = RecordingModule::Variant::Complete;
    // Pictures of the RES folder itself ("mask.bmp") that this case replaces;
    // the rest of the skin stays the generated one.
    std::map<QString, QImage> replacedSkinFiles;
    bool installRegionLibrary = true;
    bool installModule = true;
    std::unique_ptr<TfrmRadio> radio;

private:
    void Install();
    std::unique_ptr<AcpiDeviceRecording> m_acpiDevice;
    bool m_installed = false;
};
