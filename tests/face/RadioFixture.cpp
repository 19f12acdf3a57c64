#include "RadioFixture.h"

#include "MixerWrittenVolume.h"

#include "skin/SkinImage.h"
#include "SkinPicture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace {

// The window's handle on the fixture's recording device.
class AcpiHandle final : public AcpiDevice {
public:
    // Forwards every call to the fixture's recording, so the window can own and destroy this
    // handle while the test still reads the calls after close.
    explicit AcpiHandle(AcpiDevice& device) : m_device(device) {}
    bool Open() override { return m_device.Open(); }
    bool IsOpen() const override { return m_device.IsOpen(); }
    bool Control(std::uint32_t code, const AcpiRequest& request, AcpiReply& reply) override
    {
        return m_device.Control(code, request, reply);
    }
    void Close() override { m_device.Close(); }

private:
    // Refers to the fixture's m_acpiDevice, which the fixture keeps, so the recording stays valid
    // after the window drops this handle.
    AcpiDevice& m_device;
};

} // namespace

RadioFixture::RadioFixture() = default;

RadioFixture::~RadioFixture()
{
    // Close as the program would, so both libraries are unloaded before the
    // next case loads its own.
    if (radio && !radio->TerminateRequested())
        radio->close();
    // The window is destroyed before the recording module is released.
    radio.reset();
    module.reset();
}

QString RadioFixture::AppDir() const
{
    // The trailing slash lets callers append names directly, as in AppDir() + "Solvane.cfg".
    return dir.path() + QLatin1Char('/');
}

void RadioFixture::Install()
{
    // The flag is set before any assertion can return early, so later Create calls never install a
    // second time.
    if (m_installed)
        return;
    m_installed = true;
    const QDir built(QStringLiteral(SOLVANE_APPDIR_BUILT));
    // With no replaced pictures, RES is a single link to the built tree. Otherwise RES is a real
    // folder that links each top-level built entry except the replaced names, which are saved as
    // BMP files. Keys therefore match top-level names only.
    if (replacedSkinFiles.empty()) {
        ASSERT_TRUE(QFile::link(built.filePath(QStringLiteral("RES")), dir.filePath(QStringLiteral("RES"))));
    } else {
        const QDir builtSkin(built.filePath(QStringLiteral("RES")));
        const QDir skin(dir.filePath(QStringLiteral("RES")));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("RES")));
        for (const QString& entry : builtSkin.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
            if (!replacedSkinFiles.count(entry)) {
                ASSERT_TRUE(QFile::link(builtSkin.filePath(entry), skin.filePath(entry)));
            }
        }
        for (const auto& [name, picture] : replacedSkinFiles)
            ASSERT_TRUE(picture.save(skin.filePath(name), "BMP"));
    }
    // The region library is copied rather than linked.
    if (installRegionLibrary) {
        ASSERT_TRUE(QFile::copy(built.filePath(QStringLiteral("libContora.so")),
                                dir.filePath(QStringLiteral("libContora.so"))));
    }
    // RadioOpsFixture::Module() may already have made the module so a case can script it first. In
    // that case the module is kept.
    if (!module && installModule)
        module = std::make_unique<RecordingModule>(AppDir().toStdString(), moduleVariant);
}

void RadioFixture::WritePresets(const QByteArray& contents)
{
    QFile file(dir.filePath(QStringLiteral("Solvane.cfg")));
    // Truncate makes shorter contents replace a longer earlier file completely.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

QByteArray RadioFixture::ReadPresets() const
{
    QFile file(dir.filePath(QStringLiteral("Solvane.cfg")));
    // A missing or unreadable file reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TfrmRadio& RadioFixture::Create()
{
    Install();
    RadioServices services;
    services.AppDir = AppDir();
    services.PresetFilePath = AppDir() + QStringLiteral("Solvane.cfg");
    services.Messages = &messages;
    // Each request makes a fresh recording and repoints acpi at it. The window receives only a
    // forwarding handle, while the fixture owns the recording.
    services.CreateAcpiDevice = [this]() -> std::unique_ptr<AcpiDevice> {
        m_acpiDevice = std::make_unique<AcpiDeviceRecording>(acpiPresence);
        acpi = m_acpiDevice.get();
        return std::make_unique<AcpiHandle>(*m_acpiDevice);
    };
    // The in-memory device under the same layer the program puts over the
    // system's mixer.
    services.OpenMixer = openMixer ? openMixer : [this] { return KeepWrittenVolume(mixer.Open()); };
    // Reads now when called, not when captured, so tests can move the clock after Create.
    services.Now = [this] { return now; };
    radio = std::make_unique<TfrmRadio>(state, std::move(services));
    return *radio;
}

TfrmRadio& RadioFixture::CreateShown()
{
    TfrmRadio& window = Create();
    window.show();
    return window;
}

void RadioFixture::Close()
{
    radio->close();
}

const QImage& RadioFixture::Face() const
{
    return radio->imgBackground->Canvas();
}

QImage RadioFixture::Picture(const QString& resPath) const
{
    // Both sides are RGB32, so pixel() values from the picture and from the face compare like for
    // like.
    return LoadSkinPicture(AppDir(), resPath).convertToFormat(QImage::Format_RGB32);
}

bool RadioFixture::FaceShows(int x, int y, const QString& resPath, bool keyed) const
{
    const QImage picture = Picture(resPath);
    const QImage& face = Face();
    for (int row = 0; row < picture.height(); ++row)
        for (int column = 0; column < picture.width(); ++column) {
            const QRgb pixel = picture.pixel(column, row);
            // Keyed comparison skips the picture's transparent-key pixels. The first differing
            // pixel ends the check with false.
            if (keyed && pixel == TransparentKey())
                continue;
            if (face.pixel(x + column, y + row) != pixel)
                return false;
        }
    return true;
}

// This works only while RES is still the single link that Install makes. After a loss, or with
// replaced skin files, symLinkTarget is empty and the assertion fails.
void RadioFixture::LoseSkinPicture(const QString& resPath)
{
    const QString res = dir.filePath(QStringLiteral("RES"));
    // The AppDir's RES is a link to the built skin until a picture is lost.
    const QString builtRes = QFileInfo(res).symLinkTarget();
    ASSERT_FALSE(builtRes.isEmpty()) << "the skin has already lost a picture";
    const QDir built = QFileInfo(builtRes).dir();
    // "RES\\Number\\clock_symbol.bmp" becomes "RES/Number/clock_symbol.bmp", matching the paths
    // taken relative to the built RES's parent.
    const QString lost = QString(resPath).replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Removes the link itself, then recreates RES as a real folder to be filled with per-file
    // links.
    ASSERT_TRUE(QFile::remove(res));
    ASSERT_TRUE(QDir().mkpath(res));
    QDirIterator files(builtRes, QDir::Files, QDirIterator::Subdirectories);
    bool found = false;
    while (files.hasNext()) {
        const QString source = files.next();
        const QString relative = built.relativeFilePath(source);
        if (relative == lost) {
            found = true;
            continue;
        }
        // Relative paths begin with "RES/", so every link lands under AppDir/RES, with subfolders
        // created as they are needed.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(dir.filePath(relative)).path()));
        ASSERT_TRUE(QFile::link(source, dir.filePath(relative)));
    }
    // This is checked after the loop, so a wrong path still leaves a complete rebuilt tree before
    // the case fails.
    ASSERT_TRUE(found) << "no such skin picture: " << resPath.toStdString();
}
