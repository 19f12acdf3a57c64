/*
 * Tests SkinPictureCache::Load, which returns the decoded picture for a skin path under the
 * program folder. It reads the file once and shares the QImage while the file is unchanged.
 * FileOpens counts opens of the file, and cacheKey shows whether two images share one decoded
 * copy. Face-sized pictures are decoded at every call instead of kept. Any change on disk, even
 * one keeping the size or the time, shows at the next call, and a missing file throws
 * PlatformError without spoiling later calls.
 */
#include "FileOpens.h"
#include "PlatformError.h"
#include "SkinPicture.h"
#include "SkinPictureCache.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

#include <functional>

namespace {

// A path in the program's own backslash form; SetUp makes the RES/MainBtn folder for it.
const char* const ResPath = "RES\\MainBtn\\bu_1.bmp";

// Public, for the change cases' functions.
class SkinPictureCacheTest : public testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_appDir.isValid());
        QDir(m_appDir.path()).mkpath("RES/MainBtn");
    }

    QString AppDir() const { return m_appDir.path() + "/"; }
    QString Path() const { return SkinFilePath(AppDir(), ResPath); }

    void Save(QRgb colour, int width = 4, const QString& path = QString()) const
    {
        QImage picture(width, 3, QImage::Format_RGB32);
        picture.fill(colour);
        // Saves a one-colour picture, width by 3, as BMP at the skin path, or at path when one is
        // given.
        ASSERT_TRUE(picture.save(path.isEmpty() ? Path() : path, "BMP"));
    }

    // The top-left pixel of the picture as the cache returns it.
    QRgb Colour() { return m_cache.Load(AppDir(), ResPath).pixel(0, 0); }

    QTemporaryDir m_appDir;
    SkinPictureCache m_cache;
};

TEST_F(SkinPictureCacheTest, AnUnchangedFileIsReadOnceAndItsPictureShared)
{
    Save(qRgb(10, 20, 30));
    LetTheFileSettle();
    FileOpens opens(Path());
    ASSERT_TRUE(opens.Watching());
    const QImage first = m_cache.Load(AppDir(), ResPath);
    // Count reports the opens since it was last asked: one for the first load here, then none over
    // three more.
    EXPECT_EQ(opens.Count(), 1);
    for (int drawing = 0; drawing < 3; ++drawing) {
        const QImage again = m_cache.Load(AppDir(), ResPath);
        // Equal cache keys mean the same decoded data came back, not a fresh decode of the same
        // file.
        EXPECT_EQ(again.cacheKey(), first.cacheKey()) << "decoded anew";
    }
    EXPECT_EQ(opens.Count(), 0) << "read from disk again";
    // The cached picture matches a direct LoadSkinPicture of the file.
    EXPECT_EQ(first, LoadSkinPicture(AppDir(), ResPath));
}

// A face-sized picture is drawn only when the radio is switched on or off:
// it is read at each drawing rather than held beside the canvas it covers.
TEST_F(SkinPictureCacheTest, AFaceSizedPictureIsReadAtEachDrawingAndNotKept)
{
    // 57573 by 3 pixels, 172719 in all, one under the 172720 of a 508 by 340 face.
    Save(qRgb(10, 20, 30), 508 * 340 / 3);
    LetTheFileSettle();
    FileOpens opens(Path());
    ASSERT_TRUE(opens.Watching());
    const QImage first = m_cache.Load(AppDir(), ResPath);
    const QImage second = m_cache.Load(AppDir(), ResPath);
    EXPECT_EQ(opens.Count(), 2);
    // Two opens and two separate decodes, with the same content.
    EXPECT_NE(first.cacheKey(), second.cacheKey());
    EXPECT_EQ(first, second);
}

struct ChangeCase {
    const char* name;
    // Puts a picture of the colour in place of the one read.
    std::function<void(SkinPictureCacheTest&, QRgb)> change;
};

void PrintTo(const ChangeCase& row, std::ostream* os)
{
    *os << row.name;
}

class SkinPictureChangeTest : public SkinPictureCacheTest, public testing::WithParamInterface<ChangeCase> {};

TEST_P(SkinPictureChangeTest, AFileChangedOnDiskShowsAtItsNextDrawing)
{
    Save(qRgb(10, 20, 30));
    LetTheFileSettle();
    EXPECT_EQ(Colour(), qRgb(10, 20, 30));
    GetParam().change(*this, qRgb(200, 100, 50));
    EXPECT_EQ(Colour(), qRgb(200, 100, 50));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, SkinPictureChangeTest,
    testing::Values(
        ChangeCase{"RewrittenInPlaceAtTheSameSize", [](SkinPictureCacheTest& t, QRgb c) { t.Save(c); }},
        ChangeCase{"RewrittenAtAnotherSize", [](SkinPictureCacheTest& t, QRgb c) { t.Save(c, 9); }},
        ChangeCase{"ReplacedByAnotherFile",
                   [](SkinPictureCacheTest& t, QRgb c) {
                       const QString other = t.Path() + ".new";
                       t.Save(c, 4, other);
                       // rename puts a new file under the old name in one step, so the path now
                       // names another file.
                       ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(t.Path()).constData()), 0);
                   }},
        ChangeCase{"RewrittenWithItsOldTimeGivenBack",
                   [](SkinPictureCacheTest& t, QRgb c) {
                       struct stat before {};
                       ASSERT_EQ(::stat(QFile::encodeName(t.Path()).constData(), &before), 0);
                       t.Save(c);
                       const timespec times[2] = {before.st_atim, before.st_mtim};
                       // Gives the file back its earlier access and modification times, so a check
                       // on the time alone would miss the change.
                       ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(t.Path()).constData(), times, 0), 0);
                   }},
        ChangeCase{"RewrittenAtOnceAfterItWasFirstWritten",
                   [](SkinPictureCacheTest& t, QRgb c) {
                       // Read, changed and read again within one tick of the
                       // file's clock: the stamp cannot tell.
                       t.Save(qRgb(1, 2, 3));
                       EXPECT_EQ(t.Colour(), qRgb(1, 2, 3));
                       t.Save(c);
                   }}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

TEST_F(SkinPictureCacheTest, AFileThatWentAwayThrowsAndShowsAgainWhenBack)
{
    Save(qRgb(10, 20, 30));
    LetTheFileSettle();
    EXPECT_EQ(Colour(), qRgb(10, 20, 30));
    // Removed after it was cached, so the cache must not hand back the old picture.
    ASSERT_TRUE(QFile::remove(Path()));
    try {
        m_cache.Load(AppDir(), ResPath);
        ADD_FAILURE() << "a picture of a file that is gone";
    } catch (const PlatformError& error) {
        // The message names the full path on disk.
        EXPECT_EQ(std::string(error.what()), "Cannot read picture " + Path().toStdString());
    }
    Save(qRgb(10, 20, 30));
    // Once put back, the file is read again despite the earlier failure.
    EXPECT_EQ(Colour(), qRgb(10, 20, 30));
}

} // namespace
