/*
 * Tests for loading skin pictures from disk and drawing them onto a canvas. SkinFilePath joins an
 * application folder with a resource path written with backslashes. LoadSkinPicture reads a file
 * by its bytes and throws PlatformError with the full path when it cannot. DrawOpaque and
 * DrawKeyed copy a picture onto a canvas at an offset, clipped to the canvas, the keyed one
 * skipping key pixels; both return the rectangle of pixels that changed. DecodePlainBmp, the quick
 * BMP reader, must match Qt's reader or return a null image so that Qt's reader takes over.
 */
#include "BmpBytes.h"
#include "PlainBmp.h"
#include "PlatformError.h"
#include "SkinPicture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <cstring>

namespace {

// One row of the path table: the application folder, the resource path as stored, and the joined
// path expected.
struct PathCase {
    const char* appDir;
    const char* resPath;
    const char* expected;
};

// gtest calls this to name a failing parameter instead of dumping its bytes.
void PrintTo(const PathCase& path, std::ostream* os)
{
    *os << path.appDir << " + " << path.resPath;
}

class SkinFilePathTest : public testing::TestWithParam<PathCase> {};

TEST_P(SkinFilePathTest, JoinsAppDirAndMapsSeparators)
{
    EXPECT_EQ(SkinFilePath(GetParam().appDir, GetParam().resPath), GetParam().expected);
}

// The rows cover a folder with and without its trailing slash and a path that already uses forward
// slashes; "/app" + "RES\\mask.bmp" must gain exactly one slash, giving "/app/RES/mask.bmp".
INSTANTIATE_TEST_SUITE_P(Paths, SkinFilePathTest,
                         testing::Values(PathCase{"/app/", "RES\\MainBtn\\bu_tune.bmp", "/app/RES/MainBtn/bu_tune.bmp"},
                                         PathCase{"/app", "RES\\mask.bmp", "/app/RES/mask.bmp"},
                                         PathCase{"/app/", "RES/main_on.jpg", "/app/RES/main_on.jpg"}));

class SkinPictureTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Without a valid temporary folder every path below would point nowhere, so the test stops
        // here.
        ASSERT_TRUE(m_appDir.isValid());
        // mkpath also makes RES, so both folders the tests save into exist.
        QDir(m_appDir.path()).mkpath("RES/MainBtn");
    }

    // The trailing slash is the first form SkinFilePathTest checks.
    QString AppDir() const { return m_appDir.path() + "/"; }

    // Throws, and the message names the file by its full path.
    void ExpectUnreadable(const char* resPath) const
    {
        // The expected path comes from SkinFilePath itself, so the message is checked against the
        // same full path the loader uses.
        const std::string fullPath = SkinFilePath(AppDir(), resPath).toStdString();
        try {
            LoadSkinPicture(AppDir(), resPath);
            // Reached only when LoadSkinPicture returned instead of throwing.
            ADD_FAILURE() << "no error for " << fullPath;
        } catch (const PlatformError& error) {
            // An exception of another type is not caught here, and gtest reports it as a failure.
            EXPECT_EQ(std::string(error.what()), "Cannot read picture " + fullPath);
        }
    }

    QTemporaryDir m_appDir;
};

TEST_F(SkinPictureTest, ReadsBmpAndJpeg)
{
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(qRgb(10, 20, 30));
    // The key colour in one pixel must come back unchanged: loading does not apply the key.
    picture.setPixel(2, 1, TransparentKey());
    ASSERT_TRUE(picture.save(m_appDir.path() + "/RES/MainBtn/pic.bmp", "BMP"));
    ASSERT_TRUE(picture.save(m_appDir.path() + "/RES/face.jpg", "JPEG"));

    const QImage bmp = LoadSkinPicture(AppDir(), "RES\\MainBtn\\pic.bmp");
    // BMP is lossless, so the pictures must be equal; JPEG changes colours, so only its size is
    // compared.
    EXPECT_EQ(bmp, picture);
    EXPECT_EQ(LoadSkinPicture(AppDir(), "RES\\face.jpg").size(), picture.size());
}

// A picture is first read as the kind its name says; one whose name says
// another kind still reads by what its bytes are.
TEST_F(SkinPictureTest, ReadsAPictureWhoseNameSaysAnotherKind)
{
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(qRgb(200, 40, 90));
    // PNG bytes under a .jpg name, JPEG bytes under a .bmp name, and PNG bytes under a name with
    // no suffix.
    ASSERT_TRUE(picture.save(m_appDir.path() + "/RES/png_named.jpg", "PNG"));
    ASSERT_TRUE(picture.save(m_appDir.path() + "/RES/jpeg_named.bmp", "JPEG"));
    ASSERT_TRUE(picture.save(m_appDir.path() + "/RES/no_kind", "PNG"));

    EXPECT_EQ(LoadSkinPicture(AppDir(), "RES\\png_named.jpg"), picture);
    EXPECT_EQ(LoadSkinPicture(AppDir(), "RES\\jpeg_named.bmp").size(), picture.size());
    EXPECT_EQ(LoadSkinPicture(AppDir(), "RES\\no_kind"), picture);
}

TEST_F(SkinPictureTest, MissingFileThrowsNamingFullPath)
{
    ExpectUnreadable("RES\\MainBtn\\missing.bmp");
}

TEST_F(SkinPictureTest, FileThatIsNoPictureThrows)
{
    QFile file(m_appDir.path() + "/RES/broken.bmp");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file begins with the BMP signature "BM", so a reader going by the bytes still tries BMP
    // and then finds no usable header.
    file.write("BM and then nothing a picture needs");
    file.close();
    ExpectUnreadable("RES\\broken.bmp");
}

TEST_F(SkinPictureTest, FolderInPlaceOfFileThrows)
{
    // Names the RES/MainBtn folder that SetUp made.
    ExpectUnreadable("RES\\MainBtn");
}

class DrawTest : public testing::Test {
protected:
    static constexpr QRgb Canvas = 0xFF102030;
    static constexpr QRgb Ink = 0xFFC0FFEE;

    void SetUp() override
    {
        m_canvas = QImage(4, 3, QImage::Format_RGB32);
        m_canvas.fill(Canvas);
        // A 2x2 picture in Ink whose top-right pixel (1, 0) is the key; drawn at (1, 1), that key
        // lands on canvas pixel (2, 1).
        m_picture = QImage(2, 2, QImage::Format_RGB32);
        m_picture.fill(Ink);
        m_picture.setPixel(1, 0, TransparentKey());
    }

    QImage m_canvas;
    QImage m_picture;
};

TEST_F(DrawTest, OpaqueCopiesEveryPixelIncludingKey)
{
    DrawOpaque(m_canvas, 1, 1, m_picture);
    EXPECT_EQ(m_canvas.pixel(1, 1), Ink);
    // pixel() on an RGB32 image returns alpha 0xFF, so the key is expected with its alpha byte
    // set.
    EXPECT_EQ(m_canvas.pixel(2, 1), TransparentKey() | 0xFF000000);
    EXPECT_EQ(m_canvas.pixel(2, 2), Ink);
    // The canvas corners outside the 2x2 area starting at (1, 1) keep the canvas colour.
    EXPECT_EQ(m_canvas.pixel(0, 0), Canvas);
    EXPECT_EQ(m_canvas.pixel(3, 2), Canvas);
}

TEST_F(DrawTest, KeyedLeavesCanvasUnderKeyPixels)
{
    DrawKeyed(m_canvas, 1, 1, m_picture, TransparentKey());
    EXPECT_EQ(m_canvas.pixel(1, 1), Ink);
    EXPECT_EQ(m_canvas.pixel(2, 1), Canvas);
    EXPECT_EQ(m_canvas.pixel(1, 2), Ink);
    EXPECT_EQ(m_canvas.pixel(2, 2), Ink);
    EXPECT_EQ(m_canvas.pixel(0, 1), Canvas);
}

TEST_F(DrawTest, PictureReachingPastTheCanvasIsClipped)
{
    // At (3, -1) only picture pixel (0, 1) falls on the 4x3 canvas, at (3, 0), and it is Ink; the
    // picture's row 0, which holds the key, lies above the canvas.
    DrawKeyed(m_canvas, 3, -1, m_picture, TransparentKey());
    EXPECT_EQ(m_canvas.pixel(3, 0), Ink);
    EXPECT_EQ(m_canvas.pixel(2, 0), Canvas);
    // At (-1, 2) picture pixel (1, 0), the key, lands on canvas (0, 2); the picture's second row
    // lies below the canvas's last row.
    DrawOpaque(m_canvas, -1, 2, m_picture);
    EXPECT_EQ(m_canvas.pixel(0, 2), TransparentKey() | 0xFF000000);
}

TEST_F(DrawTest, AnswersTheRectangleOfThePixelsThatChanged)
{
    // Drawn a second time, a picture changes nothing.
    EXPECT_EQ(DrawOpaque(m_canvas, 1, 1, m_picture), QRect(1, 1, 2, 2));
    // A second identical draw changes no pixel, so the rectangle is empty.
    EXPECT_EQ(DrawOpaque(m_canvas, 1, 1, m_picture), QRect());

    // Only the key pixel differs from what is there: a keyed draw leaves
    // it, an opaque one changes exactly that pixel.
    m_canvas.fill(Ink);
    // On an all-Ink canvas the Ink pixels match what is there and the key pixel is skipped.
    EXPECT_EQ(DrawKeyed(m_canvas, 1, 1, m_picture, TransparentKey()), QRect());
    // An opaque draw writes the key at (2, 1), the single pixel that changes: QRect(2, 1, 2 - 2 +
    // 1, 1).
    EXPECT_EQ(DrawOpaque(m_canvas, 1, 1, m_picture), QRect(2, 1, 1, 1));

    // Past the canvas's edge nothing is counted.
    m_canvas.fill(Canvas);
    // As traced in the clipping test, only canvas pixel (3, 0) changes.
    EXPECT_EQ(DrawKeyed(m_canvas, 3, -1, m_picture, TransparentKey()), QRect(3, 0, 1, 1));
    // The whole picture lies outside the 4x3 canvas.
    EXPECT_EQ(DrawOpaque(m_canvas, 10, 10, m_picture), QRect());
}

// The layouts the quick reader decodes itself, each against Qt's reader.
struct BmpCase {
    // Also serves as the test's name.
    const char* name;
    // Bits per pixel: the cases use 8, 24 and 32.
    int bits;
    int width;
    // Top-down files are marked in the header by a negative height.
    bool topDown;
};

void PrintTo(const BmpCase& bmp, std::ostream* os)
{
    *os << bmp.name;
}

class PlainBmpTest : public testing::TestWithParam<BmpCase> {
protected:
    // For the widths and the three rows used, red differs from column to column and green from row
    // to row, so a swapped column or row changes some pixel.
    static QRgb Colour(int x, int y) { return qRgb(40 * x % 256, 90 * y % 256, (x * y * 7 + 3) % 256); }

    // A BMP written byte by byte, so the reader is checked against the
    // format rather than against Qt's writer.
    static QByteArray Bmp(const BmpCase& bmp, int height)
    {
        // Rows are padded to a multiple of 4 bytes: width 5 at 24 bits gives (120 + 31) / 32 * 4 =
        // 16 bytes, not 15.
        const int stride = (bmp.width * bmp.bits + 31) / 32 * 4;
        // An 8-bit file carries a full table of 256 entries, 4 bytes each: blue, green, red and
        // one unused byte.
        const int paletteSize = bmp.bits == 8 ? 256 * 4 : 0;
        // The pixels follow the 14-byte file header, the 40-byte info header and the palette.
        const int pixelsAt = 14 + 40 + paletteSize;
        // Zero-filled, so row padding and unused palette entries stay 0.
        QByteArray file(pixelsAt + stride * height, '\0');
        PutBmpHeader(file, pixelsAt, 40, bmp.width, bmp.topDown ? -height : height, bmp.bits);
        // The palette of an 8-bit picture holds the colours of its pixels in
        // order; pixel (x, y) uses entry y * width + x.
        for (int y = 0; y < height; ++y) {
            // A bottom-up file stores picture row 0 last: with height 3, y = 0 goes to file row 2.
            const int fileRow = bmp.topDown ? y : height - 1 - y;
            for (int x = 0; x < bmp.width; ++x) {
                const QRgb colour = Colour(x, y);
                // x * bits / 8 steps 1, 3 or 4 bytes per pixel.
                const int at = pixelsAt + fileRow * stride + x * bmp.bits / 8;
                if (bmp.bits == 8) {
                    // At most 3 columns by 3 rows in the 8-bit cases, so the entries stay far
                    // below 256.
                    const int entry = y * bmp.width + x;
                    file[at] = char(entry);
                    file[14 + 40 + entry * 4] = char(qBlue(colour));
                    file[14 + 40 + entry * 4 + 1] = char(qGreen(colour));
                    file[14 + 40 + entry * 4 + 2] = char(qRed(colour));
                } else {
                    // BMP stores blue, green, red; in a 32-bit pixel the fourth byte stays 0.
                    file[at] = char(qBlue(colour));
                    file[at + 1] = char(qGreen(colour));
                    file[at + 2] = char(qRed(colour));
                }
            }
        }
        return file;
    }
};

TEST_P(PlainBmpTest, DecodesAsQtDoes)
{
    const QByteArray file = Bmp(GetParam(), 3);
    const QImage decoded = DecodePlainBmp(file);
    ASSERT_FALSE(decoded.isNull());
    ASSERT_EQ(decoded.size(), QSize(GetParam().width, 3));
    // A single top-right pixel first, so a reader that puts the rows the wrong way up fails with
    // its own message.
    EXPECT_EQ(decoded.pixel(GetParam().width - 1, 0), Colour(GetParam().width - 1, 0)) << "rows the right way up";
    // Qt's reading, converted to RGB32, is the reference.
    EXPECT_EQ(decoded, QImage::fromData(file, "BMP").convertToFormat(QImage::Format_RGB32));
}

TEST_P(PlainBmpTest, LeavesATruncatedFileToQtsReader)
{
    const QByteArray file = Bmp(GetParam(), 3);
    // One byte short leaves the last row incomplete; 30 bytes do not hold the two headers (54
    // bytes).
    EXPECT_TRUE(DecodePlainBmp(file.left(file.size() - 1)).isNull());
    EXPECT_TRUE(DecodePlainBmp(file.left(30)).isNull());
}

INSTANTIATE_TEST_SUITE_P(Layouts, PlainBmpTest,
                         testing::Values(BmpCase{"Bits24Padded", 24, 5, false}, BmpCase{"Bits24TopDown", 24, 4, true},
                                         BmpCase{"Bits32", 32, 3, false}, BmpCase{"Bits8Palette", 8, 3, false},
                                         BmpCase{"Bits8PaddedTopDown", 8, 2, true}),
                         [](const testing::TestParamInfo<BmpCase>& info) { return std::string(info.param.name); });

TEST(PlainBmp, OtherLayoutsAreLeftToQtsReader)
{
    // A 1-bit picture, which the quick reader does not decode itself.
    QImage mono(9, 4, QImage::Format_Mono);
    mono.fill(1);
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(mono.save(&buffer, "BMP"));
    EXPECT_TRUE(DecodePlainBmp(file).isNull());
    EXPECT_TRUE(DecodePlainBmp(QByteArray("not a picture at all, but long enough to hold a header")).isNull());
}

// Damaged files on which the quick reader and Qt's once disagreed: the
// picture is Qt's reading to the bit, or Qt's refusal.
TEST_F(SkinPictureTest, DamagedBmpsReadAsQtReadsThem)
{
    struct Row {
        const char* name;
        BmpLayout layout;
    };
    const Row rows[] = {
        {"pixels said to start inside the palette", {.bits = 8, .paletteEntries = 256, .pixelsAt = 14 + 40 + 100 * 4}},
        {"pixels said to start where the palette does", {.bits = 8, .paletteEntries = 256, .pixelsAt = 14 + 40}},
        {"indexes past a palette of two colours", {.bits = 8, .paletteUsed = 2, .paletteEntries = 2}},
        {"an info header of 52 bytes", {.headerSize = 52}},
        {"an info header of 200 bytes", {.bits = 32, .headerSize = 200}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The same bytes go to a file for the loader and to a buffer for Qt's reader.
        QByteArray file = BmpBytes(row.layout);
        QFile written(m_appDir.path() + "/RES/damaged.bmp");
        // Truncate, so a shorter row's file keeps no bytes of an earlier, longer one.
        ASSERT_TRUE(written.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(written.write(file), file.size());
        written.close();

        QBuffer buffer(&file);
        QImage qt;
        // When Qt refuses the bytes, the loader must refuse them too, with its usual message.
        if (!QImageReader(&buffer).read(&qt)) {
            ExpectUnreadable("RES\\damaged.bmp");
            continue;
        }
        // Qt may hand back another format, such as an indexed one for 8-bit files; the loader's
        // result is compared as RGB32.
        qt = qt.convertToFormat(QImage::Format_RGB32);
        const QImage loaded = LoadSkinPicture(AppDir(), "RES\\damaged.bmp");
        ASSERT_EQ(loaded.size(), qt.size());
        ASSERT_EQ(loaded.format(), qt.format());
        // Bit for bit: comparing RGB32 pictures, Qt's operator ignores alpha.
        for (int y = 0; y < qt.height(); ++y)
            EXPECT_EQ(std::memcmp(loaded.constScanLine(y), qt.constScanLine(y), std::size_t(qt.width()) * 4), 0)
                << "line " << y;
    }
}

TEST_F(SkinPictureTest, ReadsLayoutsTheQuickReaderLeavesToQt)
{
    QImage mono(9, 4, QImage::Format_Mono);
    mono.fill(0);
    mono.setPixel(2, 1, 1);
    ASSERT_TRUE(mono.save(m_appDir.path() + "/RES/mono.bmp", "BMP"));
    // The single set pixel must come out as Qt's conversion of the mono picture gives it.
    EXPECT_EQ(LoadSkinPicture(AppDir(), "RES\\mono.bmp"), mono.convertToFormat(QImage::Format_RGB32));
}

}
