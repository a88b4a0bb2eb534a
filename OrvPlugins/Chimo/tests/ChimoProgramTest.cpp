// The real program writing QBR files.
#include "ExporterTestSupport.h"

using namespace ExporterTest;

// The example parameter file shows in the result: its tempo (180) and style (continuous) in the header's last
// two bytes, where the defaults give the tune's own 120 beats and the natural style; the notes stay.
TEST(ChimoProgram, MidiExampleBecomesAQbrWithItsPreview)
{
    // Each model converts the same tune twice, once with the example parameter file and once with
    // the defaults, so the two files can be compared byte for byte.
    for (const char* model : {"Model A", "Model B"}) {
        SCOPED_TRACE(model);
        const QString profile = QStringLiteral("/profile=") + QString::fromLatin1(model);
        ProgramRun run({"morning.mid", "short.xml"});
        ASSERT_EQ(
            run.Run({profile, QStringLiteral("/converter=qbr"), QStringLiteral("/parameter=short.xml"),
                     QStringLiteral("/destination=out"), QStringLiteral("/preview"), QStringLiteral("morning.mid")}),
            0)
            << run.Log().constData();
        const QByteArray qbr = run.Read(QStringLiteral("out/morning.QBR"));
        // The file must fit in one SMS packet, which caps it at 128 bytes.
        ASSERT_GE(qbr.size(), 13);
        EXPECT_LE(qbr.size(), 128) << "one SMS packet";
        EXPECT_EQ(qbr.left(4), QByteArray(".QBR"));
        // The word at offset 4 counts what follows the 10-byte header: a 60-byte file must carry
        // 50 there.
        EXPECT_EQ(Word(qbr, 4), qbr.size() - 10);
        EXPECT_EQ(qbr.mid(6, 4), Bytes({0x10, 0x20, 0x2D, 0x17}));
        const QByteArray wave = run.Read(QStringLiteral("out/morning_previewQBR.WAV"));
        EXPECT_EQ(wave.left(4), QByteArray("RIFF"));
        EXPECT_GT(wave.size(), 44);

        ProgramRun plain({"morning.mid"});
        ASSERT_EQ(plain.Run({profile, QStringLiteral("/converter=qbr"), QStringLiteral("/destination=out"),
                             QStringLiteral("morning.mid")}),
                  0)
            << plain.Log().constData();
        const QByteArray defaults = plain.Read(QStringLiteral("out/morning.QBR"));
        // Only the last two header bytes differ from the run with the parameter file.
        EXPECT_EQ(defaults.mid(6, 4), Bytes({0x10, 0x20, 0x1E, 0x07}));
        // From offset 10 on both files hold the same notes, so the parameter file changes the
        // header alone.
        EXPECT_EQ(defaults.mid(10), qbr.mid(10));
    }
}

TEST(ChimoProgram, ModelCTakesNoOneLineMelody)
{
    ProgramRun run({"morning.mid"});
    // The run ends with 1, and the log gives the profile's reason.
    EXPECT_EQ(run.Run({QStringLiteral("/profile=Model C"), QStringLiteral("/converter=qbr"),
                       QStringLiteral("/destination=out"), QStringLiteral("/preview"), QStringLiteral("morning.mid")}),
              1);
    EXPECT_TRUE(run.Log().contains("No converter of this phone writes QBR files.")) << run.Log().constData();
    // Nothing is left in the destination, the preview included.
    EXPECT_TRUE(run.OutFiles().isEmpty());
}

TEST(ChimoProgram, DrumsOnlyMidiFailsWithItsMessage)
{
    // The run starts with no input file; the MIDI file is written into it below.
    ProgramRun run({});
    // Two drum hits on MIDI channel 10 and nothing else.
    ASSERT_TRUE(
        run.Write(QStringLiteral("drums.mid"), QByteArray::fromHex("4D546864000000060000000100604D54726B00000014"
                                                                   "0099246460892400009926646089260000FF2F00")));
    EXPECT_EQ(run.Run({QStringLiteral("/profile=Model A"), QStringLiteral("/converter=qbr"),
                       QStringLiteral("/destination=out"), QStringLiteral("/preview"), QStringLiteral("drums.mid")}),
              1);
    // A melody of drum hits alone leaves nothing to play, so the run fails with the converter's
    // message and writes no file.
    EXPECT_TRUE(run.Log().contains("The melody holds no note to play.")) << run.Log().constData();
    EXPECT_TRUE(run.OutFiles().isEmpty());
}
