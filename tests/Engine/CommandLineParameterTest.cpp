// The real program on the built application folder: a source converts at its own tempo, a parameter file's
// values stay as far as the phone allows them, and every value the phone changed is named in the run log.
#include "MidiFileBuilder.h"
#include "ProgramRunFixture.h"
#include "QtPrinters.h"
#include "TestBytes.h"
#include "WavBuilder.h"
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using namespace ProgramRunFixture;

// A tune of four quarter notes at the given tempo.
QByteArray MidiAt(int bpm)
{
    SmfTrack track;
    track.Tempo(0, uint32_t(60000000 / bpm));
    for (int key : {60, 64, 67, 72})
        track.NoteOn(0, 0, key, 100).NoteOff(480, 0, key);
    return SmfFile({track}, 480, 0);
}

// The shipped iMelody parameters with another tempo.
QByteArray ImyParametersAt(int tempo)
{
    QByteArray file = ReadBytes(QStringLiteral(ORV_SOURCE_DIR "/data/app/Plugins/Parameters/IMYParameters.xml"));
    return file.replace("NAME=\"Tempo\" TYPE=\"Integer\" VALUE=\"120\"",
                        "NAME=\"Tempo\" TYPE=\"Integer\" VALUE=\"" + QByteArray::number(tempo) + "\"");
}

// The BEAT line of an iMelody file; empty when it has none.
QString Beat(const QByteArray& imy)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("(?:^|\n)(BEAT:\\d+)\r?\n")).match(QString::fromLatin1(imy));
    return match.captured(1);
}

// The vocoder of every message of a VOX clip (bits 11 to 8 of each message's last word); -1 for a clip that is
// not one.
QSet<int> Vocoders(const QByteArray& vox)
{
    if (!vox.startsWith(".VOX"))
        return {-1};
    QSet<int> vocoders;
    const auto word = [&vox](int at) { return int(uchar(vox[at])) | int(uchar(vox[at + 1])) << 8; };
    for (int at = 4; at + 1 < vox.size();) {
        const int words = word(at) >> 8;
        if (words < 2 || at + 2 * words > vox.size())
            return {-1};
        vocoders.insert((word(at + 2 * (words - 1)) >> 8) & 0x0F);
        at += 2 * words;
    }
    return vocoders;
}

// A Windows bitmap, 24 bits per pixel, in bands of white and three greys of 8 columns each: an all-grey picture
// of more than two greys, which the picture converter writes grey where greys are wanted and shown.
QByteArray GreyBandsBmp(int width, int height)
{
    const int rowBytes = (3 * width + 3) / 4 * 4;
    QByteArray bmp = "BM" + Little(54 + rowBytes * height, 4) + Little(0, 4) + Little(54, 4) + Little(40, 4)
                     + Little(width, 4) + Little(height, 4) + Little(1, 2) + Little(24, 2) + Little(0, 4)
                     + Little(rowBytes * height, 4) + Little(2835, 4) + Little(2835, 4) + Little(0, 8);
    const int greys[] = {255, 160, 125, 0};
    for (int y = 0; y < height; ++y) {
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < width; ++x)
            row.replace(3 * x, 3, QByteArray(3, char(greys[(x / 8) % 4])));
        bmp += row;
    }
    return bmp;
}

// A converter's shipped parameters with one value replaced.
QByteArray ShippedParametersWith(const char* file, const QByteArray& from, const QByteArray& to)
{
    QByteArray bytes = ReadBytes(QStringLiteral(ORV_SOURCE_DIR "/data/app/Plugins/Parameters/") + Word(file));
    EXPECT_TRUE(bytes.contains(from)) << file;
    return bytes.replace(from, to);
}

using CommandLineParameterTest = CProgramRunTest;

TEST_F(CommandLineParameterTest, ASourceConvertsAtItsOwnTempoUnlessAParameterFileSetsOne)
{
    Write("lantern.rtx", "Lantern:d=4,o=5,b=112:8c,8e,8g,c6,8g,2e");
    Write("slow.mid", MidiAt(90));
    Write("mine.xml", ImyParametersAt(150));
    Write("fast.xml", ImyParametersAt(300));
    const QString clamped = QStringLiteral("Tempo is 200 instead of 300: Model A takes 40 to 200.\n");
    const struct
    {
        const char *source, *parameters, *output, *beat;
    } cases[] = {
        {"lantern.rtx", nullptr, "lantern.IMY", "BEAT:112"},
        {"slow.mid", nullptr, "slow.IMY", "BEAT:90"},
        {"lantern.rtx", "/parameter=mine.xml", "lantern.IMY", "BEAT:150"},
        // Model A plays 40 to 200 beats per minute.
        {"slow.mid", "/parameter=fast.xml", "slow.IMY", "BEAT:200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " " + (c.parameters ? c.parameters : "-"));
        const CRun run = Imy(c.parameters ? Words(c.source, c.parameters) : Words(c.source));
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(Beat(ReadBytes(W(c.output))), Word(c.beat));
        EXPECT_EQ(Log().contains(clamped), QByteArray(c.beat) == "BEAT:200") << Log().toStdString();
    }
}

// On a phone slower than the tune, the line under the source names the tune's own tempo; a tune the phone plays
// as it is gets no line; a parameter file's value, which no source replaces, is named once before the sources.
TEST_F(CommandLineParameterTest, ATempoThePhoneChangedIsNamedAgainstWhatTheRunAskedFor)
{
    const QByteArray modelB = ReadBytes(QStringLiteral(ORV_APP_DIR "/Profiles/Model_B.xml"));
    const QByteArray maxBpm = "NAME=\"MaxBpmBuzzer\" TYPE=\"Integer\" VALUE=\"";
    ASSERT_TRUE(modelB.contains(maxBpm + "400\""));
    m_Environment.insert(QStringLiteral("ORVANEDIR"),
                         AppFolderWith({{QStringLiteral("Model_B.xml"),
                                         QByteArray(modelB).replace(maxBpm + "400\"", maxBpm + "100\"")}}));
    CopyExample("lantern.rtx");
    Write("slow.rtx", "Slow:d=4,o=5,b=40:8c,8e,8g,c6");
    Write("mine.xml", ImyParametersAt(150));
    const QString slower = QStringLiteral("Tempo is 100 instead of %1: Model B takes 25 to 100.\n");
    const QString opening = QStringLiteral("Opening %1\nImporting...\n");
    const QString saving = QStringLiteral("Conversion succeeded.\nSaving %2\n");
    const struct
    {
        const char *source, *result, *parameters, *beat;
        QString log; // %1 the source, %2 the result
    } cases[] = {
        {"lantern.rtx", "lantern.IMY", nullptr, "BEAT:100", opening + slower.arg(112) + saving},
        {"slow.rtx", "slow.IMY", nullptr, "BEAT:40", opening + saving},
        {"slow.rtx", "slow.IMY", "/parameter=mine.xml", "BEAT:100", slower.arg(150) + opening + saving},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.source) + " " + (c.parameters ? c.parameters : "-"));
        QStringList words = Words("/profile=Model B", "/converter=imy", "/logfile=run.log", c.source);
        if (c.parameters)
            words.append(Word(c.parameters));
        ASSERT_EQ(Run(words).exitCode, 0) << Log().toStdString();
        EXPECT_EQ(Beat(ReadBytes(W(c.result))), Word(c.beat));
        EXPECT_EQ(Log(), c.log.arg(W(c.source), W(c.result)));
    }
}

TEST_F(CommandLineParameterTest, AClipUsesAVocoderThePhoneOffersAndTheLogNamesTheChange)
{
    WavBuilder::Format format;
    format.rate = 8000;
    Write("hello.wav", WavBuilder::Canonical(format, WavBuilder::Samples(3200)));
    const CRun run = Run(Words("/profile=Model B", "/converter=vox", "/logfile=run.log", "hello.wav"));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The first vocoder the phone offers: GSM half rate.
    EXPECT_EQ(Vocoders(ReadBytes(W("hello.VOX"))), QSet<int>{2});
    EXPECT_TRUE(Log().contains(
        QStringLiteral("VocoderTypeName is gsm_hr instead of gsm_amr_122: Model B does not offer gsm_amr_122.\n")))
        << Log().toStdString();
}

// A parameter file the program refuses still leaves a run that converts: with the converter's own parameters,
// fitted to the source as they are without a file, and the log says so after the file's two lines.
TEST_F(CommandLineParameterTest, ARefusedParameterFileIsNamedAndTheConvertersOwnParametersConvert)
{
    Write("lantern.rtx", "Lantern:d=4,o=5,b=112:8c,8e,8g,c6,8g,2e");
    ASSERT_EQ(Imy(Words("lantern.rtx")).exitCode, 0);
    const QByteArray withoutFile = ReadBytes(W("lantern.IMY"));
    ASSERT_EQ(Beat(withoutFile), QStringLiteral("BEAT:112"));
    Write("broken.xml", "<IMYParameters>");
    Write("wild.xml", ImyParametersAt(150).replace("MAX=\"900\"", "MAX=\"100\""));
    const struct
    {
        const char *file, *firstLine, *reason;
    } cases[] = {
        {"broken.xml", "could not be loaded", "it is not a well-formed XML file"},
        {"missing.xml", "could not be read", "No such file or directory"},
        {"wild.xml", "could not be loaded",
         "the DATA element \"Tempo\" has the VALUE \"150\", outside its MIN 25 and MAX 100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QFile::remove(W("lantern.IMY"));
        const CRun run = Imy(Words("lantern.rtx", QStringLiteral("/parameter=") + Word(c.file)));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(Log().startsWith(QStringLiteral("The parameter file %1 %2.\nReason: %3.\n"
                                                    "The converter's own parameters are used instead.\n"
                                                    "Opening ")
                                         .arg(W(c.file), Word(c.firstLine), Word(c.reason))))
            << Log().toStdString();
        EXPECT_EQ(ReadBytes(W("lantern.IMY")), withoutFile);
    }
}

// A mask asked for on a phone that shows no transparency is off, as grey is on its monochrome display: the same
// bytes as without the parameter file, and the log names both values the phone changed.
TEST_F(CommandLineParameterTest, AMaskThePhoneDoesNotShowIsOffAndTheLogSaysSo)
{
    // Model A's largest picture; monochrome on its screen: the sides, then 101 columns x 8 bands.
    Write("bands.bmp", GreyBandsBmp(101, 64));
    for (const char* name : {"wink.anim", "wink1.png", "wink2.png", "wink3.png", "wink4.png"})
        CopyExample(name);
    const QByteArray maskOff("NAME=\"PictureHasMask\" TYPE=\"MaskModes\" VALUE=\"Off\"");
    const QByteArray maskOn("NAME=\"PictureHasMask\" TYPE=\"MaskModes\" VALUE=\"On\"");
    Write("pic.xml", ShippedParametersWith("PicParameters.xml", maskOff, maskOn));
    Write("ani.xml", ShippedParametersWith("AniParameters.xml", maskOff, maskOn));
    const QString grey =
        QStringLiteral("GrayScale is Monochrom instead of Grayscale: Model A does not offer Grayscale.\n");
    const QString mask = QStringLiteral("PictureHasMask is Off instead of On: Model A does not offer On.\n");
    const struct
    {
        const char *converter, *source, *parameters, *result;
        int size; // -1: not checked
    } cases[] = {
        {"/converter=pic", "bands.bmp", "/parameter=pic.xml", "bands.PIC", 101 * 8 + 2},
        {"/converter=ani", "wink.anim", "/parameter=ani.xml", "wink.ANI", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.converter);
        const QStringList run = Words("/profile=Model A", c.converter, "/logfile=run.log", c.source);
        ASSERT_EQ(Run(run).exitCode, 0) << Log().toStdString();
        const QByteArray withoutFile = ReadBytes(W(c.result));
        EXPECT_TRUE(Log().contains(grey)) << Log().toStdString();
        EXPECT_FALSE(Log().contains(mask)) << Log().toStdString();
        if (c.size >= 0) {
            EXPECT_EQ(withoutFile.size(), c.size);
        }
        QFile::remove(W(c.result));

        ASSERT_EQ(Run(run + Words(c.parameters)).exitCode, 0) << Log().toStdString();
        EXPECT_EQ(ReadBytes(W(c.result)), withoutFile);
        EXPECT_TRUE(Log().contains(grey + mask)) << Log().toStdString();
    }
}

} // namespace
