// Background pictures that are broken or declare an enormous size: each is refused with a
// reason, and the refusal comes before the pixels are allocated, so memory stays small. Large
// pictures within Qt's own limits load; a picture is judged by what its bytes are, among the
// formats whose decoding takes bounded time; and the window goes on while one is decoded.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTimer>
#include <cctype>
#include <functional>
#include <string>

#include "ui/QtPlatform.h"

namespace {

void Put32(QByteArray& b, int at, quint32 v) {
    for (int i = 0; i < 4; ++i) b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// A Windows bitmap header (file header and BITMAPINFOHEADER) with no pixels after it.
QByteArray BitmapHeader(qint32 width, qint32 height, int bits = 24) {
    QByteArray b(54, '\0');
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, 54);
    Put32(b, 10, 54);
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<quint32>(width));
    Put32(b, 22, static_cast<quint32>(height));
    b[26] = 1;
    b[28] = char(bits);
    return b;
}

QByteArray BigEndian32(quint32 v) {
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) b[i] = char((v >> (8 * (3 - i))) & 0xFF);
    return b;
}

// The CRC-32 that PNG chunks carry.
quint32 Crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
        crc ^= static_cast<unsigned char>(ch);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

QByteArray PngChunk(const char* type, const QByteArray& data) {
    QByteArray body = QByteArray(type, 4) + data;
    const quint32 crc = Crc32(body);
    return BigEndian32(static_cast<quint32>(data.size())) + body + BigEndian32(crc);
}

// A PNG whose header declares the size, followed by a little compressed data and its end.
QByteArray PngDeclaring(quint32 width, quint32 height) {
    QByteArray ihdr = BigEndian32(width) + BigEndian32(height);
    ihdr += char(8);  // bit depth
    ihdr += char(6);  // RGBA
    ihdr += QByteArray(3, '\0');
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png += PngChunk("IHDR", ihdr);
    png += PngChunk("IDAT", QByteArray::fromHex("789c030000000001"));
    png += PngChunk("IEND", QByteArray());
    return png;
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct PictureCase {
    const char* name;
    std::function<QByteArray()> bytes;
};

void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class BrokenPicture : public ::testing::TestWithParam<PictureCase> {};

TEST_P(BrokenPicture, IsRefusedWithAReasonBeforeItsPixelsAreAllocated) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("picture.bmp"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().bytes());
    }
    const long before = PeakKilobytes();
    QString reason;
    const QImage image = vantrel2::ui::LoadPicture(path, &reason);
    EXPECT_TRUE(image.isNull());
    EXPECT_FALSE(reason.isEmpty());
    // Far less than any of these pictures would take: they were never allocated.
    EXPECT_LT(PeakKilobytes() - before, 100 * 1024) << reason.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Hardening, BrokenPicture,
    ::testing::Values(
        PictureCase{"Empty", [] { return QByteArray(); }},
        PictureCase{"NotAPicture", [] { return QByteArray("BM but nothing of a bitmap"); }},
        PictureCase{"BitmapOf60000Square", [] { return BitmapHeader(60000, 60000); }},
        PictureCase{"TopDownBitmapOf60000Square", [] { return BitmapHeader(60000, -60000); }},
        // Within the side limit, but 16000 x 16000 pixels are a gigabyte.
        PictureCase{"BitmapOf16000Square", [] { return BitmapHeader(16000, 16000, 32); }},
        PictureCase{"BitmapWithNegativeWidth", [] { return BitmapHeader(-60000, 60000); }},
        PictureCase{"BitmapCutAfterItsHeader", [] { return BitmapHeader(640, 480); }},
        PictureCase{"PngOf100000Square", [] { return PngDeclaring(100000, 100000); }},
        PictureCase{"PngOf16000Square", [] { return PngDeclaring(16000, 16000); }},
        PictureCase{"PngOfTheLargestSize", [] { return PngDeclaring(0x7FFFFFFF, 0x7FFFFFFF); }},
        PictureCase{"PngCutInItsHeader", [] { return PngDeclaring(640, 480).left(20); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureFault, AFolderOrAPipeIsNotAPicture) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.bmp")));
    const std::string pipe = (dir.path() + QStringLiteral("/pipe.bmp")).toStdString();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const QString& name : {QStringLiteral("folder.bmp"), QStringLiteral("pipe.bmp"),
                                QStringLiteral("missing.bmp")}) {
        QString reason;
        EXPECT_TRUE(vantrel2::ui::LoadPicture(dir.filePath(name), &reason).isNull());
        EXPECT_FALSE(reason.isEmpty()) << name.toStdString();
    }
}

TEST(PictureFault, ASmallPictureStillLoads) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QImage small(64, 48, QImage::Format_RGB32);
    small.fill(Qt::blue);
    ASSERT_TRUE(small.save(dir.filePath(QStringLiteral("small.bmp")), "BMP"));
    QString reason;
    const QImage loaded =
        vantrel2::ui::LoadPicture(dir.filePath(QStringLiteral("small.bmp")), &reason);
    EXPECT_EQ(loaded.size(), QSize(64, 48)) << reason.toStdString();
}

// --- Large pictures, formats and the time a picture takes -----------------------------------

QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return path;
}

QByteArray Encoded(const QImage& image, const char* format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

QImage Pattern(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.setPixel(x, y, qRgb(x * 7, y * 5, (x ^ y) & 255));
    return image;
}

// A progressive JPEG whose last scan is sent `extra` times more: a valid picture that a
// decoder works through once per scan.
QByteArray WithRepeatedLastScan(const QByteArray& jpeg, int extra) {
    const int eoi = jpeg.lastIndexOf(QByteArray("\xFF\xD9", 2));
    const int lastScan = jpeg.lastIndexOf(QByteArray("\xFF\xDA", 2));
    if (eoi < 0 || lastScan < 0) return {};
    const QByteArray scan = jpeg.mid(lastScan, eoi - lastScan);
    QByteArray out = jpeg.left(eoi);
    for (int i = 0; i < extra; ++i) out += scan;
    return out + jpeg.mid(eoi);
}

int ScansOf(const QByteArray& jpeg) { return jpeg.count(QByteArray("\xFF\xDA", 2)); }

// A picture of up to 256 MB of pixels loads (8192 x 8192 in full colour), above what Qt 6.4
// allows by itself (128 MB: a 7000 x 7000 JPEG or an 8000 x 8000 PNG); a larger one is refused
// before it is decoded, with its size and the limit. Time is no question here.
TEST(PictureSize, PicturesUpTo256MBLoadAndLargerOnesSayTheirSize) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Large {
        int width, height;
        const char* format;
    };
    for (const Large& l : {Large{7000, 7000, "jpeg"}, Large{8192, 8192, "png"}}) {
        QString path;
        {
            QImage large(l.width, l.height, QImage::Format_RGB32);
            large.fill(Qt::darkGreen);
            path = Write(dir, QStringLiteral("large.") + QLatin1String(l.format),
                         Encoded(large, l.format));
        }
        QString reason;
        EXPECT_EQ(vantrel2::ui::LoadPicture(path, &reason, 60000).size(), QSize(l.width, l.height))
            << l.format << " " << reason.toStdString();
    }

    struct Huge {
        QByteArray bytes;
        const char* size;
    };
    for (const Huge& h : {Huge{PngDeclaring(8193, 8192), "(8193 x 8192)"},
                          Huge{BitmapHeader(8192, 8193, 32), "(8192 x 8193)"},
                          Huge{PngDeclaring(9000, 9000), "(9000 x 9000)"}}) {
        QString reason;
        EXPECT_TRUE(
            vantrel2::ui::LoadPicture(Write(dir, QStringLiteral("huge.bmp"), h.bytes), &reason)
                .isNull());
        for (const QString& part : {QStringLiteral("大きすぎます ") + QLatin1String(h.size),
                                    QStringLiteral("16384 ピクセル、256 MB までの絵です")})
            EXPECT_TRUE(reason.contains(part)) << reason.toStdString();
    }
}

struct FormatCase {
    const char* name;  // the file's name, whatever it holds
    std::function<QByteArray()> bytes;
    const char* refusedFor;  // a piece of the reason; nullptr: it loads
    QSize size = QSize(64, 48);
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class PictureFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PictureFormat, IsDecidedByTheBytesAmongFormatsOfBoundedDecodingTime) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = Write(dir, QString::fromUtf8(GetParam().name), GetParam().bytes());
    QString reason;
    const QImage image = vantrel2::ui::LoadPicture(path, &reason);
    if (GetParam().refusedFor == nullptr) {
        EXPECT_EQ(image.size(), GetParam().size) << reason.toStdString();
    } else {
        EXPECT_TRUE(image.isNull());
        EXPECT_TRUE(reason.contains(QString::fromUtf8(GetParam().refusedFor)))
            << reason.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PictureFormat,
    ::testing::Values(
        FormatCase{"png-named.bmp", [] { return Encoded(Pattern(64, 48), "png"); }, nullptr},
        FormatCase{"jpeg-named.bmp", [] { return Encoded(Pattern(64, 48), "jpeg"); }, nullptr},
        // One pixel, the smallest GIF there is (Qt writes none).
        FormatCase{"gif.gif",
                   [] {
                       return QByteArray(
                           "GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00"
                           "\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02"
                           "D\x01\x00;",
                           35);
                   },
                   nullptr, QSize(1, 1)},
        FormatCase{"progressive.jpg", [] { return Encoded(Pattern(64, 48), "jpeg", true); },
                   nullptr},
        FormatCase{"xpm-named.bmp", [] { return Encoded(Pattern(64, 48), "xpm"); },
                   "XPM の絵は使えません"},
        FormatCase{"many-scans.bmp",
                   [] {
                       const QByteArray jpeg =
                           WithRepeatedLastScan(Encoded(Pattern(64, 48), "jpeg", true), 40);
                       EXPECT_GT(ScansOf(jpeg), 40);
                       return jpeg;
                   },
                   "スキャンが 32 回を超える"}),
    [](const auto& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p) name += std::isalnum(*p) ? *p : '_';
        return name;
    });

TEST(PictureTime, TheWindowGoesOnWhileAPictureIsDecodedAndASlowOneIsRefused) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = Write(dir, QStringLiteral("big.png"), Encoded(Pattern(3000, 3000), "png"));
    // Events that arrive while the picture is decoded are handled then, not after it.
    bool handled = false;
    QTimer::singleShot(0, [&] { handled = true; });
    QString reason;
    EXPECT_EQ(vantrel2::ui::LoadPicture(path, &reason).size(), QSize(3000, 3000))
        << reason.toStdString();
    EXPECT_TRUE(handled);
    // Given no time at all, the same picture is refused for it, and the decoding stops.
    reason.clear();
    EXPECT_TRUE(vantrel2::ui::LoadPicture(path, &reason, 0).isNull());
    EXPECT_TRUE(reason.contains(QStringLiteral("時間がかかりすぎます"))) << reason.toStdString();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);  // pictures need no display
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
