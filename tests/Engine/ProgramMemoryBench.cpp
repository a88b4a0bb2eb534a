// The memory the real program holds, as the kernel counts it: the data segments of the idle window (VmData of the
// program started with its window on the offscreen platform, once it has stopped using the processor), and the
// peak resident memory of a command-line run that converts a large MIDI file to iMelody and to QBR.
// ORV_BENCH_PROGRAM names another build of the program to compare with and ORV_BENCH_APP that build's application
// folder. A run that saves no result is an error, not a measurement. Counters in MB.
#include "MidiFileBuilder.h"
#include "PeakMemoryRun.h"
#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

QByteArray Program()
{
    const QByteArray other = qgetenv("ORV_BENCH_PROGRAM");
    return other.isEmpty() ? QByteArray(ORV_PROGRAM_FILE) : other;
}

void Prepare()
{
    const QByteArray other = qgetenv("ORV_BENCH_APP");
    setenv("ORVANEDIR", other.isEmpty() ? ORV_APP_DIR : other.constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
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

void IdleWindowData(benchmark::State& state)
{
    Prepare();
    QTemporaryDir work;
    const QByteArray folder = QFile::encodeName(work.path());
    QByteArray program = Program();
    std::vector<char*> argv{program.data(), nullptr};
    double dataMb = 0;
    double residentMb = 0;
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        const int started = posix_spawn(&child, program.constData(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (started != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        // Idle: no processor time used for half a second, the window shown long since.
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
        if (quiet < 10 || data < 0) {
            state.SkipWithError("the window did not come to rest");
            break;
        }
        dataMb += data / 1024.0;
        residentMb += resident / 1024.0;
    }
    state.counters["VmData_MB"] = dataMb / double(state.iterations());
    state.counters["VmRSS_MB"] = residentMb / double(state.iterations());
}

void LargeMidiPeak(benchmark::State& state, const char* converter)
{
    Prepare();
    QTemporaryDir work;
    const QByteArray folder = QFile::encodeName(work.path());
    QFile source(work.filePath(QStringLiteral("large.mid")));
    if (!source.open(QIODevice::WriteOnly) || source.write(LargeMidiFile()) < 0) {
        state.SkipWithError("cannot write the source");
        return;
    }
    source.close();
    const QList<QByteArray> arguments{"/profile=Model A", QByteArray("/converter=") + converter, "/destination=out",
                                      "/logfile=bench.log", "large.mid"};
    double peakMb = 0;
    for (auto _ : state) {
        QDir(work.filePath(QStringLiteral("out"))).removeRecursively();
        QDir(work.path()).mkdir(QStringLiteral("out"));
        // The result is larger than any phone takes: the run says so and fails, but converts and saves it whole.
        const CMeasuredRun run = RunMeasured(Program(), arguments, folder, QProcessEnvironment());
        if (!(run.ExitedWith(0) || run.ExitedWith(1)) || QDir(work.filePath(QStringLiteral("out"))).isEmpty()) {
            state.SkipWithError("the run did not convert the source");
            break;
        }
        peakMb += run.peakKb / 1024.0;
    }
    state.counters["peak_MB"] = peakMb / double(state.iterations());
    state.counters["source_kB"] = double(source.size()) / 1024.0;
}

void LargeMidiToImyPeak(benchmark::State& state)
{
    LargeMidiPeak(state, "imy");
}

void LargeMidiToQbrPeak(benchmark::State& state)
{
    LargeMidiPeak(state, "qbr");
}

BENCHMARK(IdleWindowData)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(LargeMidiToImyPeak)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(LargeMidiToQbrPeak)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
