#include "skin/ProgramIcon.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

const std::vector<int> Sizes = {16, 22, 24, 32, 48, 64, 128, 256};

QString BuiltIcon(int size)
{
    return QStringLiteral(SOLVANE_APPDIR_BUILT "/RES/Icon/solvane_%1.png").arg(size);
}

// An AppDir holding copies of the built icons, so a case may spoil some.
class ProgramIconTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("RES/Icon")));
        for (int size : Sizes)
            ASSERT_TRUE(QFile::copy(BuiltIcon(size), IconPath(size)));
    }

    QString AppDir() const { return m_dir.path() + QLatin1Char('/'); }
    QString IconPath(int size) const { return AppDir() + QStringLiteral("RES/Icon/solvane_%1.png").arg(size); }

    static std::vector<int> Offered(const QIcon& icon)
    {
        std::vector<int> widths;
        for (const QSize& size : icon.availableSizes())
            widths.push_back(size.width());
        return widths;
    }

    QTemporaryDir m_dir;
};

TEST_F(ProgramIconTest, OffersEverySizeTheSkinDrawsPixelForPixel)
{
    const QIcon icon = ProgramIcon(AppDir());
    EXPECT_EQ(Offered(icon), Sizes);
    for (int size : Sizes) {
        const QImage shown = icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown, QImage(BuiltIcon(size)).convertToFormat(QImage::Format_ARGB32)) << size;
    }
}

// A lost or spoilt icon file costs its size only; the program still starts.
TEST_F(ProgramIconTest, LeavesOutAMissingOrUnreadableSize)
{
    ASSERT_TRUE(QFile::remove(IconPath(16)));
    {
        QFile spoilt(IconPath(48));
        ASSERT_TRUE(spoilt.open(QIODevice::WriteOnly | QIODevice::Truncate));
        spoilt.write("not a picture");
    }
    // A picture of the wrong size would be offered as a size it is not.
    ASSERT_TRUE(QFile::remove(IconPath(64)));
    ASSERT_TRUE(QFile::copy(BuiltIcon(32), IconPath(64)));

    EXPECT_EQ(Offered(ProgramIcon(AppDir())), (std::vector<int>{22, 24, 32, 128, 256}));
}

TEST(ProgramIconWithoutSkinTest, IsEmpty)
{
    QTemporaryDir empty;
    EXPECT_TRUE(ProgramIcon(empty.path() + QLatin1Char('/')).isNull());
}

} // namespace
