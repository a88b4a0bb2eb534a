// The two GIF importers: which GIFs each accepts, what it logs, and the plug-in itself.
#include "CLumraAnimated.h"
#include "CLumraStatic.h"
#include "GifBuilder.h"
#include "PluginLibraryCheck.h"

#include "Documents/CDocumentAnimation.h"
#include "Documents/CDocumentPicture.h"

#include <gtest/gtest.h>
#include <memory>
#include <utility>

namespace {
// A GIF of that logical screen with a 4-colour global table and no images yet; callers add them.
GifToBuild Screen(int width, int height)
{
    GifToBuild toBuild;
    toBuild.width = width;
    toBuild.height = height;
    toBuild.globalColours = TestPalette(4);
    return toBuild;
}

QByteArray StillGif()
{
    // One 4 x 3 image covering the whole screen.
    GifToBuild toBuild = Screen(4, 3);
    toBuild.images << PatternImage(0, 0, 4, 3, 4);
    return BuildGif(toBuild);
}

QByteArray AnimatedGif()
{
    // Two frames: a full pattern with delay 5 and disposal 1, then a 2 x 2 block of index 3 at (1,
    // 1) whose transparent index 0 it never uses, so the first frame shows around it.
    GifToBuild toBuild = Screen(5, 4);
    GifImageToBuild first = PatternImage(0, 0, 5, 4, 4);
    first.control = true;
    first.delay = 5;
    first.disposal = 1;
    GifImageToBuild second = SolidImage(1, 1, 2, 2, 3);
    second.control = true;
    second.transparent = 0;
    toBuild.images << first << second;
    return BuildGif(toBuild);
}

// The GIF's header and colour table, its images (everything up to the trailer) `count` times, then the trailer:
// one encoded image repeated, so a large animation stays a few kilobytes.
QByteArray RepeatImages(const QByteArray& gif, int count)
{
    // The packed byte at offset 10 gives the global table: for 4 colours its flag is set and its
    // size bits are 1, so 3 x (2 << 1) = 12 bytes and the images start at 25.
    const int tableBytes = (uchar(gif.at(10)) & 0x80) ? 3 * (2 << (uchar(gif.at(10)) & 0x07)) : 0;
    const int headerBytes = 13 + tableBytes;
    // Drops the one-byte trailer, which the last line puts back once.
    const QByteArray images = gif.mid(headerBytes, gif.size() - headerBytes - 1);
    return gif.left(headerBytes) + images.repeated(count) + gif.right(1);
}

class LumraImport : public ImporterTest
{};
} // namespace

TEST_F(LumraImport, StillGifBecomesAnEightBitPicture)
{
    CLumraStatic importer;
    std::unique_ptr<CDocument> document(importer.Import(StillGif()));
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->GetDocType(), CDocument::PICTURE);
    const QImage& picture = static_cast<CDocumentPicture*>(document.get())->GetImage();
    EXPECT_EQ(picture.format(), QImage::Format_Indexed8);
    EXPECT_EQ(picture.size(), QSize(4, 3));
    // The expected indexes follow (x + 2y) % 4: at (2, 1) that is index 0.
    EXPECT_EQ(picture.pixel(2, 1), TestPalette(4)[(2 + 2) % 4]);
    // Nothing is logged for an accepted file.
    EXPECT_TRUE(Summary(importer).empty());
    SaveSeed(QStringLiteral("still.gif"), StillGif());
}

TEST_F(LumraImport, AnimatedGifBecomesOneFramePerImage)
{
    CLumraAnimated importer;
    std::unique_ptr<CDocument> document(importer.Import(AnimatedGif()));
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->GetDocType(), CDocument::ANIMATION);
    const CDocumentAnimation* animation = static_cast<CDocumentAnimation*>(document.get());
    ASSERT_EQ(animation->GetAnimationFrameCount(), 2);
    // The delay of 5 becomes 50 in the frame's display time.
    EXPECT_EQ(animation->GetFrame(0)->GetDisplayTime(), 50);
    EXPECT_EQ(animation->GetFrame(1)->GetDisplayTime(), 106);
    const QImage& second = animation->GetFrame(1)->GetImage();
    EXPECT_EQ(second.size(), QSize(5, 4));
    // (0, 0) lies outside the second image, so it keeps the first frame's pattern; (1, 1) is
    // inside and takes index 3.
    EXPECT_EQ(second.pixel(0, 0), TestPalette(4)[0]);
    EXPECT_EQ(second.pixel(1, 1), TestPalette(4)[3]);
    EXPECT_EQ(second.pixel(3, 3), TestPalette(4)[(3 + 6) % 4]);
    SaveSeed(QStringLiteral("animated.gif"), AnimatedGif());
}

// A comment extension that holds no data (its terminator right after the label) is skipped, as viewers do; the
// program test converts a still GIF with one.
TEST_F(LumraImport, EmptyCommentsAreRead)
{
    // 25: the 13 bytes of signature and screen descriptor, then 4 colours of 3 bytes.
    const qsizetype firstRecord = 13 + 3 * 4; // after the 4-colour global map
    // Introducer 0x21, comment label 0xFE, terminator 0: the three-byte empty extension that
    // GifLayout::WithoutEmptyExtensions drops.
    const QByteArray animated = AnimatedGif().insert(firstRecord, QByteArray("\x21\xFE\x00", 3));
    CLumraAnimated importer;
    std::unique_ptr<CDocument> animation(importer.Import(animated));
    ASSERT_NE(animation, nullptr) << Summary(importer);
    EXPECT_EQ(static_cast<CDocumentAnimation*>(animation.get())->GetAnimationFrameCount(), 2);
    EXPECT_EQ(static_cast<CDocumentAnimation*>(animation.get())->GetFrame(0)->GetDisplayTime(), 50);
    SaveSeed(QStringLiteral("empty-comment.gif"), animated);
}

TEST_F(LumraImport, EachImporterRefusesTheOthersImageCount)
{
    CLumraStatic still;
    // Two images are not the still importer's one, and one image is not the animated importer's
    // more than one; each logs only the import error.
    EXPECT_EQ(still.Import(AnimatedGif()), nullptr);
    EXPECT_EQ(Summary(still), LoggedLines("CLumraStatic", {"id_import_error"}));
    // The detailed log holds the same single line, without the summary's closing newline.
    EXPECT_EQ(Detailed(still) + "\n", Summary(still));

    CLumraAnimated animated;
    EXPECT_EQ(animated.Import(StillGif()), nullptr);
    EXPECT_EQ(Summary(animated), LoggedLines("CLumraAnimated", {"id_import_error"}));
}

TEST_F(LumraImport, UnreadableGifsAreRefusedWithTheImportError)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // None reaches a size message: the empty and 9-byte inputs are shorter than the 13-byte
    // signature and screen descriptor, so no screen size is read, and the 4 x 3 screen is small.
    const Case cases[] = {
        {"empty", QByteArray()},
        // A sane screen, then text: the header alone says nothing of the rest.
        {"text", QByteArray("GIF89a\x04\x00\x03\x00", 10) + ", but no more"},
        {"short-header", QByteArray("GIF89a\x88\x13\x0a", 9)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLumraStatic still;
        CLumraAnimated animated;
        EXPECT_EQ(still.Import(c.bytes), nullptr);
        EXPECT_EQ(animated.Import(c.bytes), nullptr);
        EXPECT_EQ(Summary(still), LoggedLines("CLumraStatic", {"id_import_error"}));
        EXPECT_EQ(Summary(animated), LoggedLines("CLumraAnimated", {"id_import_error"}));
        SaveSeed(QString::fromLatin1(c.name) + QStringLiteral(".gif"), c.bytes);
    }
}

// A screen larger than any GIF is rendered is refused for its size, by both importers and whatever its images.
TEST_F(LumraImport, ScreensBeyondTheRenderedSizeAreRefusedForTheirSize)
{
    struct Case
    {
        const char* name;
        int width, height, images;
        const char* shown;
    };
    // 4097 is one past the 4096-pixel side the budget test below accepts as a screen; each case
    // has only 1 x 1 images, so only the screen is too large.
    const Case cases[] = {
        {"wide-still", 4097, 2, 1, "4097 x 2"},
        {"wide-animated", 5000, 10, 2, "5000 x 10"},
        {"high-still", 3, 65535, 1, "3 x 65535"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GifToBuild toBuild = Screen(c.width, c.height);
        for (int image = 0; image < c.images; ++image)
            toBuild.images << SolidImage(0, 0, 1, 1, image + 1);
        const QByteArray gif = BuildGif(toBuild);
        // The shown width and height fill the message's two arguments.
        const QStringList size = QString::fromLatin1(c.shown).split(QStringLiteral(" x "));
        CLumraStatic still;
        CLumraAnimated animated;
        // Both importers run the same screen check and must log the same message under their own
        // names.
        const std::pair<const char*, CImporterBase*> importers[] = {{"CLumraStatic", &still},
                                                                    {"CLumraAnimated", &animated}};
        for (const auto& [name, importer] : importers) {
            EXPECT_EQ(importer->Import(gif), nullptr) << name;
            const QString expected =
                CLanguageResources::GetMessage(QString::fromLatin1(name), QStringLiteral("id_picture_too_large"))
                    .arg(size[0], size[1]);
            EXPECT_TRUE(expected.contains(QString::fromLatin1(c.shown) + QStringLiteral(" pixels is larger than 255")))
                << name;
            EXPECT_EQ(Summary(*importer), (expected + QLatin1Char('\n')).toStdString()) << name;
        }
        SaveSeed(QString::fromLatin1(c.name) + QStringLiteral(".gif"), gif);
    }
}

TEST_F(LumraImport, EveryTruncationIsRefused)
{
    for (const QByteArray& bytes : {StillGif(), AnimatedGif()}) {
        // Every proper prefix, from no bytes to all but the trailer byte.
        for (qsizetype length = 0; length < bytes.size(); ++length) {
            CLumraStatic still;
            CLumraAnimated animated;
            EXPECT_EQ(still.Import(bytes.left(length)), nullptr) << length;
            EXPECT_EQ(animated.Import(bytes.left(length)), nullptr) << length;
        }
    }
}

TEST(LumraPlugin, LoadsAndAnswersLikeTheHostExpects)
{
    // Each importer is given the GIF it accepts and the other's GIF, which it refuses as
    // EachImporterRefusesTheOthersImageCount shows.
    CheckImportPlugin(
        ORV_PLUGIN_FILE, "Lumra", 0x10000,
        {{"CLumraStatic", CDocument::PICTURE, CDocument::PICTURE, "GIF", StillGif(), AnimatedGif()},
         {"CLumraAnimated", CDocument::ANIMATION, CDocument::ANIMATION, "GIF", AnimatedGif(), StillGif()}});
}

// Frames that would take more than an animation may are refused with the numbers, not as an unreadable file.
TEST_F(LumraImport, FramesOverTheBudgetSayWhatTheyWouldTake)
{
    // A 4096 x 4096 screen costs 4096 x 4096 x 4 = 64 MB per frame however small the image, so 16
    // frames need 1024 MB, 17 need 1088 and 5 need 320, against 256.
    GifToBuild full = Screen(4096, 4096);
    full.images << SolidImage(0, 0, 4096, 4096, 1);
    GifToBuild tiny = Screen(4096, 4096);
    tiny.images << SolidImage(0, 0, 1, 1, 1);
    struct Case
    {
        const char* name;
        QByteArray gif;
        const char* frames;
        const char* megabytes; // 4 bytes a pixel of the whole screen, per frame
    };
    const Case cases[] = {
        {"sixteen-full-frames", RepeatImages(BuildGif(full), 16), "16", "1024"},
        {"seventeen-tiny-images", RepeatImages(BuildGif(tiny), 17), "17", "1088"},
        // 4 frames fill the 256 MB; a fifth is one too many.
        {"five-frames", RepeatImages(BuildGif(tiny), 5), "5", "320"},
    };
    const QString text =
        CLanguageResources::GetMessage(QStringLiteral("CLumraAnimated"), QStringLiteral("id_frames_too_large"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The frame-budget message is only given to bytes that begin with "GIF".
        ASSERT_TRUE(c.gif.startsWith("GIF8"));
        CLumraAnimated animated;
        EXPECT_EQ(animated.Import(c.gif), nullptr);
        const QString expected = text.arg(QString::fromLatin1(c.frames), QStringLiteral("4096"), QStringLiteral("4096"),
                                          QString::fromLatin1(c.megabytes), QStringLiteral("256"));
        // One line: the frame count, the screen, the megabytes rounded up and the 256 MB budget.
        EXPECT_EQ(Summary(animated), (expected + QLatin1Char('\n')).toStdString());
        // The still importer refuses them as before: they are no one-image GIF.
        CLumraStatic still;
        EXPECT_EQ(still.Import(c.gif), nullptr);
        EXPECT_EQ(Summary(still), LoggedLines("CLumraStatic", {"id_import_error"}));
        SaveSeed(QString::fromLatin1(c.name) + QStringLiteral(".gif"), c.gif);
    }
    // Four frames fit: they are decoded, not refused for their size.
    CLumraAnimated fits;
    // 4 x 64 = 256 MB equals the budget, and only a larger total is refused.
    std::unique_ptr<CDocument> four(fits.Import(RepeatImages(BuildGif(tiny), 4)));
    ASSERT_NE(four, nullptr) << Summary(fits);
    EXPECT_EQ(static_cast<CDocumentAnimation*>(four.get())->GetAnimationFrameCount(), 4);
}

// The frame composition on its own: position, clipping, transparency and the image's colour table.
TEST_F(LumraImport, ComposeFramePlacesAnImageOnTheCanvas)
{
    // Its table is TestPalette(4, 1) while the canvas starts with TestPalette(4); the last check
    // expects the image's.
    QImage image(3, 2, QImage::Format_Indexed8);
    image.setColorTable(TestPalette(4, 1));
    const uchar rows[2][3] = {{1, 2, 3}, {0, 1, 2}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, rows[y][x]);
    struct Case
    {
        const char* name;
        int left, top, transparent;
        const char* canvas; // indexes, row by row
    };
    // Transparent -1 matches no index. With transparent 2 at (1, 1), the 2s of rows {1,2,3} and
    // {0,1,2} leave the canvas 0 beneath, giving 0103 and 0010; at (-1, -1) only the second row's
    // 1 and 2 land, at columns 0 and 1.
    const Case cases[] = {
        {"at-origin", 0, 0, -1, "1230 0120 0000"},
        {"transparent-kept", 1, 1, 2, "0000 0103 0010"},
        {"clipped-right-and-bottom", 2, 2, -1, "0000 0000 0012"},
        {"clipped-left-and-top", -1, -1, -1, "1200 0000 0000"},
        {"outside", 4, 0, -1, "0000 0000 0000"},
    };
    CLumraAnimated importer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage canvas(4, 3, QImage::Format_Indexed8);
        canvas.setColorTable(TestPalette(4));
        canvas.fill(0);
        // The canvas also fills the unused third argument; width and height are the whole image.
        importer.ComposeFrame(canvas, image, canvas, c.left, c.top, 3, 2, 0, c.transparent, 0);
        QString indexes;
        for (int y = 0; y < 3; ++y) {
            if (y > 0)
                indexes += QLatin1Char(' ');
            for (int x = 0; x < 4; ++x)
                indexes += QString::number(canvas.pixelIndex(x, y));
        }
        EXPECT_EQ(indexes.toStdString(), c.canvas);
        // Every case, even the one that draws nothing, leaves the canvas with the image's colour
        // table.
        EXPECT_EQ(canvas.colorTable(), image.colorTable());
    }
}
