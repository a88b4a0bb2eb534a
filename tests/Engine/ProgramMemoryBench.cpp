// The cost and the memory of the real program on every shape of work it does, as the kernel counts them, with the
// program's heap setting for runs of many sources (Engine/HeapForManySources.h) and with the allocator's defaults, in
// the same run: the defaults' runs load a preloaded library that makes the setting change nothing. A run of one source
// never makes the setting, so there both sides run the same code and differ only by chance. Each shape is run in pairs,
// one run with the setting and one with the defaults, the first of each pair taking turns (ORV_BENCH_PAIRS pairs, 9
// unless set; five times as many for a run of one source), and gives the median of each figure with the setting (_set)
// and with the defaults (_def), and the ratio of their processor times (cpu_x). The figures of a command-line run: its
// processor time (user and system, cpu_ms), its page faults (minor and major) and its peak resident memory; of the idle
// window (the program started with its window on the offscreen platform, once it has stopped using the processor): its
// resident memory (VmRSS) and data segments (VmData). Every source is made here from a fixed seed. ORV_BENCH_TUNABLES
// weighs another setting in place of the program's. ORV_BENCH_PROGRAM names another build of the program to compare
// with and ORV_BENCH_APP that build's application folder. A run that saves fewer files than its sources make is an
// error, not a measurement. Memory in MB.
#include "MidiFileBuilder.h"
#include "PeakMemoryRun.h"
#include "SeededTunes.h"
#include "TestBytes.h"
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <map>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using CFigures = std::map<std::string, double>;

QByteArray Program()
{
    const QByteArray other = qgetenv("ORV_BENCH_PROGRAM");
    return other.isEmpty() ? QByteArray(ORV_PROGRAM_FILE) : other;
}

// The program's environment for one measurement: the heap setting as the program makes it, or the allocator's
// defaults (plain). Both load the same preloaded library. ORV_BENCH_TUNABLES weighs another setting, given as the
// C library's tunables (glibc.malloc.top_pad=...:glibc.malloc.trim_threshold=...), in place of the program's.
void Prepare(bool plain)
{
    const QByteArray other = qgetenv("ORV_BENCH_APP");
    setenv("ORVANEDIR", other.isEmpty() ? ORV_APP_DIR : other.constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LD_PRELOAD", ORV_HEAP_SETTING_SHIM, 1);
    const QByteArray tunables = qgetenv("ORV_BENCH_TUNABLES");
    if (!plain && !tunables.isEmpty())
        setenv("GLIBC_TUNABLES", tunables.constData(), 1);
    else
        unsetenv("GLIBC_TUNABLES");
    if (plain || !tunables.isEmpty())
        setenv("ORV_BENCH_PLAIN_HEAP", "1", 1);
    else
        unsetenv("ORV_BENCH_PLAIN_HEAP");
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Runs measure in pairs, with the setting and with the defaults, and gives the medians of its figures as counters.
// A short run is measured in scale times as many pairs: its processor time is the one most thrown by other work.
void Weigh(benchmark::State& state, const std::function<std::optional<CFigures>()>& measure, int scale = 1)
{
    const int asked = qEnvironmentVariableIntValue("ORV_BENCH_PAIRS");
    const int pairs = (asked > 0 ? asked : 9) * scale;
    std::map<std::string, std::vector<double>> figures[2]; // with the setting, with the defaults
    for (auto _ : state) {
        bool measured = true;
        for (int run = 0; run < 2 * pairs && measured; ++run) {
            // Setting, defaults; defaults, setting; ...
            const bool plain = (run / 2 + run) % 2 == 1;
            Prepare(plain);
            const std::optional<CFigures> one = measure();
            measured = one.has_value();
            for (const auto& [name, value] : one.value_or(CFigures()))
                figures[plain][name].push_back(value);
        }
        if (!measured) {
            state.SkipWithError("the run did not convert its sources, or the window did not come to rest");
            break;
        }
    }
    for (const bool plain : {false, true}) {
        for (const auto& [name, values] : figures[plain])
            state.counters[name + (plain ? "_def" : "_set")] = Median(values);
    }
    if (!figures[1]["cpu_ms"].empty())
        state.counters["cpu_x"] = Median(figures[0]["cpu_ms"]) / Median(figures[1]["cpu_ms"]);
    state.counters["pairs"] = pairs;
}

// A tempo track and fifteen tracks of 6,000 notes, one for every channel but the drums': a large tune of 703 KB.
QByteArray LargeMidiFile()
{
    QList<SmfTrack> tracks;
    SmfTrack tempo;
    tempo.Tempo(0, 500000);
    tracks.append(tempo);
    for (int channel = 0; channel < 16; ++channel) {
        if (channel == 9)
            continue;
        SmfTrack track;
        track.Program(0, channel, (channel * 8) % 128);
        for (int note = 0; note < 6000; ++note) {
            const int key = 36 + (note * 7 + channel * 5) % 60;
            track.NoteOn(note % 4 == 0 ? 0 : 60, channel, key, 64 + note % 60);
            track.NoteOff(60 + (note % 3) * 30, channel, key);
        }
        tracks.append(track);
    }
    return SmfFile(tracks, 480);
}

// A tune of the folder: one track a channel, each stepping in sixteenths, eighths or quarters, playing on most
// steps, its pitch wandering from the channel's own (the drums on channel 10 keep to a kit's keys).
QByteArray FolderTune(TuneRandom& next, int seconds, int channels)
{
    const uint32_t beatsPerMinute = 70 + next(130);
    const uint32_t ticks = uint32_t(seconds) * beatsPerMinute * 96 / 60;
    TuneTracks tracks(channels);
    std::vector<int> programs;
    for (int channel = 0; channel < channels; ++channel) {
        programs.push_back(channel == 9 ? -1 : int(next(128)));
        const uint32_t step = std::vector<uint32_t>{24, 48, 96}[next(3)];
        const uint32_t playing = 50 + next(45);
        int pitch = 40 + channel * 3;
        for (uint32_t t = 0; t < ticks; t += step) {
            if (next(100) >= playing)
                continue;
            if (channel == 9) {
                tracks.Note(channel, channel, t, std::vector<int>{36, 38, 42, 46}[next(4)], 10, 100);
                continue;
            }
            pitch = std::clamp(pitch + int(next(7)) - 3, 30, 96);
            tracks.Note(channel, channel, t, pitch, step - 4, 60 + int(next(60)));
        }
    }
    return tracks.File(60000000 / beatsPerMinute, programs);
}

// Writes the folder of MIDI files: from a few seconds to ten minutes (as many short tunes as long ones on the
// scale of their length), on one to sixteen channels, the first ten minutes on sixteen and the second three seconds
// on one.
bool WriteMidiFolder(const QTemporaryDir& work, int count)
{
    TuneRandom next(67);
    for (int i = 0; i < count; ++i) {
        const int seconds = i == 0 ? 600 : i == 1 ? 3 : int(3 * std::pow(200.0, next(1001) / 1000.0));
        const int channels = i == 0 ? 16 : i == 1 ? 1 : 1 + int(next(16));
        if (!WriteFileBytes(work.filePath(QStringLiteral("m%1.mid").arg(i)), FolderTune(next, seconds, channels)))
            return false;
    }
    return true;
}

// A ring tone of the given number of notes and rests, of varied lengths, octaves and tempo.
QByteArray RingTone(TuneRandom& next, int index, int notes)
{
    static const char* const names[] = {"c", "c#", "d", "d#", "e", "f", "f#", "g", "g#", "a", "a#", "b", "p"};
    QByteArray tone = "Tone" + QByteArray::number(index) + ":d=4,o=5,b=" + QByteArray::number(63 + next(188)) + ":";
    for (int note = 0; note < notes; ++note) {
        if (note > 0)
            tone += ',';
        if (next(3) > 0)
            tone += QByteArray::number(1 << next(6));
        const int name = int(next(13));
        tone += names[name];
        if (name < 12 && next(3) == 0)
            tone += QByteArray::number(4 + next(4));
    }
    return tone + '\n';
}

// A picture of the folder: a gradient crossed by a few blocks and speckled.
QImage FolderPicture(TuneRandom& next, int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    const int blocks = 1 + int(next(6));
    std::vector<QRect> rects;
    for (int b = 0; b < blocks; ++b)
        rects.emplace_back(int(next(uint32_t(width))), int(next(uint32_t(height))), 1 + int(next(uint32_t(width))),
                           1 + int(next(uint32_t(height))));
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            int shade = (x * 255 / width + y * 255 / height) / 2;
            for (const QRect& rect : rects)
                shade = rect.contains(x, y) ? 255 - shade : shade;
            if (next(16) == 0)
                shade = int(next(256));
            line[x] = qRgb(shade, (shade * 3) % 256, 255 - shade);
        }
    }
    return picture;
}

// Writes the folder of pictures: PNG in colour, grey or black and white, and BMP, most of them of sizes the phone's
// screen takes (8 x 8 to 101 x 64), each sixth a photo of up to 1600 x 1200 that it refuses. Gives the number the
// phone takes, or -1.
int WritePictureFolder(const QTemporaryDir& work, int count)
{
    TuneRandom next(1967);
    int fitting = 0;
    for (int i = 0; i < count; ++i) {
        const bool photo = i % 6 == 5;
        const int width = photo ? 160 + int(next(1441)) : 8 + int(next(94));
        const int height = photo ? 120 + int(next(1081)) : 8 + int(next(57));
        fitting += photo ? 0 : 1;
        const QImage picture = FolderPicture(next, width, height);
        const QString name = work.filePath(QStringLiteral("p%1.%2").arg(i).arg(i % 4 == 3 ? "bmp" : "png"));
        const QImage::Format formats[] = {QImage::Format_RGB32, QImage::Format_Grayscale8, QImage::Format_Mono,
                                          QImage::Format_RGB32};
        if (!picture.convertToFormat(formats[i % 4]).save(name))
            return -1;
    }
    return fitting;
}

// One command-line run in work with the arguments, into an empty folder "out" where it must save that many files.
std::optional<CFigures> MeasureRun(const QTemporaryDir& work, const QList<QByteArray>& arguments, int results)
{
    const QString out = work.filePath(QStringLiteral("out"));
    QDir(out).removeRecursively();
    QDir(work.path()).mkdir(QStringLiteral("out"));
    const CMeasuredRun run = RunMeasured(Program(), arguments, QFile::encodeName(work.path()), QProcessEnvironment());
    // A result larger than any phone takes, or a source it refuses, fails the run, which still saves the others.
    if (!(run.ExitedWith(0) || run.ExitedWith(1)) || QDir(out).entryList(QDir::Files).size() != results)
        return std::nullopt;
    return CFigures{
        {"cpu_ms", run.cpuMs}, {"faults", double(run.minorFaults + run.majorFaults)}, {"peak_MB", run.peakKb / 1024.0}};
}

// Weighs runs of the converter on Model A over the sources that the patterns name in work.
void WeighRuns(benchmark::State& state, const QTemporaryDir& work, const char* converter,
               const QList<QByteArray>& patterns, int results, bool preview = false, int scale = 1)
{
    QList<QByteArray> arguments{"/profile=Model A", QByteArray("/converter=") + converter, "/destination=out",
                                "/logfile=bench.log"};
    if (preview)
        arguments.append("/preview");
    arguments.append(patterns);
    Weigh(
        state, [&] { return MeasureRun(work, arguments, results); }, scale);
}

// The process's counter of /proc/<pid>/status (VmData, VmRSS...) in kB; -1 when it cannot be read.
long StatusKb(pid_t pid, const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).simplified().split(' ').value(0).toLong();
    }
    return -1;
}

// The processor time the process has used so far, in clock ticks; -1 when it has ended.
long CpuTicks(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = stat.readAll();
    // Fields after the command's name, which may hold blanks: state, then utime and stime as the 12th and 13th.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields.at(11).toLong() + fields.at(12).toLong() : -1;
}

// The window started in folder, weighed once it has used no processor time for half a second.
std::optional<CFigures> MeasureIdleWindow(const QByteArray& folder)
{
    QByteArray program = Program();
    std::vector<char*> argv{program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int started = posix_spawn(&child, program.constData(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return std::nullopt;
    long last = -1;
    int quiet = 0;
    QElapsedTimer clock;
    clock.start();
    while (quiet < 10 && clock.elapsed() < 30000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const long now = CpuTicks(child);
        quiet = now >= 0 && now == last ? quiet + 1 : 0;
        last = now;
    }
    const long data = StatusKb(child, "VmData");
    const long resident = StatusKb(child, "VmRSS");
    // Killed, so that the window writes no settings into the application folder.
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (quiet < 10 || data < 0 || resident < 0)
        return std::nullopt;
    return CFigures{{"VmData_MB", data / 1024.0}, {"VmRSS_MB", resident / 1024.0}};
}

void IdleWindow(benchmark::State& state)
{
    QTemporaryDir work;
    const QByteArray folder = QFile::encodeName(work.path());
    Weigh(state, [&] { return MeasureIdleWindow(folder); });
}

const QByteArray kSmallTune = ":d=4,o=5,b=112:8c,8e,8g,c6,8b,8g,2e,8d,8f,8a,g,8e,8d,2c\n";

void OneSmallSource(benchmark::State& state)
{
    QTemporaryDir work;
    if (!WriteFileBytes(work.filePath(QStringLiteral("tune.rtx")), "Tune" + kSmallTune)) {
        state.SkipWithError("cannot write the source");
        return;
    }
    WeighRuns(state, work, "imy", {"tune.rtx"}, 1, false, 5);
}

// Tunes of 14 notes, like the example ring tone: with the allocator's defaults each source's conversion frees
// enough at the top of the heap for it to be handed back.
void TwoThousandRingTones(benchmark::State& state)
{
    QTemporaryDir work;
    for (int i = 0; i < 2000; ++i) {
        if (!WriteFileBytes(work.filePath(QStringLiteral("t%1.rtx").arg(i)),
                            "Tune" + QByteArray::number(i) + kSmallTune)) {
            state.SkipWithError("cannot write the sources");
            return;
        }
    }
    WeighRuns(state, work, "imy", {"*.rtx"}, 2000);
}

void LargeMidi(benchmark::State& state, const char* converter)
{
    QTemporaryDir work;
    if (!WriteFileBytes(work.filePath(QStringLiteral("large.mid")), LargeMidiFile())) {
        state.SkipWithError("cannot write the source");
        return;
    }
    WeighRuns(state, work, converter, {"large.mid"}, 1, false, 5);
}

void LargeMidiToImy(benchmark::State& state)
{
    LargeMidi(state, "imy");
}

void LargeMidiToQbr(benchmark::State& state)
{
    LargeMidi(state, "qbr");
}

constexpr int kFolderTunes = 200;

void MidiFolder(benchmark::State& state, const char* converter)
{
    QTemporaryDir work;
    if (!WriteMidiFolder(work, kFolderTunes)) {
        state.SkipWithError("cannot write the sources");
        return;
    }
    WeighRuns(state, work, converter, {"*.mid"}, kFolderTunes);
}

void MidiFolderToImy(benchmark::State& state)
{
    MidiFolder(state, "imy");
}

void MidiFolderToQbr(benchmark::State& state)
{
    MidiFolder(state, "qbr");
}

// 64 ring tones of 4 to 100 notes, each saved with its preview.
void RingTonesWithPreview(benchmark::State& state)
{
    QTemporaryDir work;
    TuneRandom next(2026);
    const int count = 64;
    for (int i = 0; i < count; ++i) {
        if (!WriteFileBytes(work.filePath(QStringLiteral("r%1.rtx").arg(i)), RingTone(next, i, 4 + int(next(97))))) {
            state.SkipWithError("cannot write the sources");
            return;
        }
    }
    WeighRuns(state, work, "imy", {"*.rtx"}, 2 * count, true);
}

void PictureFolderToPic(benchmark::State& state)
{
    QTemporaryDir work;
    const int fitting = WritePictureFolder(work, 240);
    if (fitting < 200) {
        state.SkipWithError("cannot write the sources");
        return;
    }
    WeighRuns(state, work, "pic", {"*.png", "*.bmp"}, fitting);
}

// One benchmark run of each shape, its pairs inside it.
void Once(benchmark::internal::Benchmark* shape)
{
    shape->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

BENCHMARK(IdleWindow)->Apply(Once);
BENCHMARK(OneSmallSource)->Apply(Once);
BENCHMARK(LargeMidiToImy)->Apply(Once);
BENCHMARK(LargeMidiToQbr)->Apply(Once);
BENCHMARK(TwoThousandRingTones)->Apply(Once);
BENCHMARK(MidiFolderToImy)->Apply(Once);
BENCHMARK(MidiFolderToQbr)->Apply(Once);
BENCHMARK(RingTonesWithPreview)->Apply(Once);
BENCHMARK(PictureFolderToPic)->Apply(Once);

} // namespace
