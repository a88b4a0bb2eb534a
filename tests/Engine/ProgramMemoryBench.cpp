// The memory and the cost of the real program as the kernel counts them, with the program's heap setting
// (Core/HeapTopPad.h) and with the allocator's defaults, in the same run: the second argument (plain) runs the program
// with a preloaded library that makes the setting change nothing. Three workloads: the idle window (its data
// segments, VmData, and resident memory, VmRSS, once the program started with its window on the offscreen platform
// has stopped using the processor), 2,000 small ring tones converted to iMelody in one run, and a large MIDI file
// converted to iMelody and to QBR (the processor time, page faults and peak resident memory of the whole run).
// Run with repetitions and --benchmark_enable_random_interleaving=true and read the medians: this is a virtual
// machine. ORV_BENCH_PROGRAM names another build of the program to compare with and ORV_BENCH_APP that build's
// application folder. A run that saves no result is an error, not a measurement. Memory in MB.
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

// The program's environment for one measurement: the heap setting as the program makes it, or the allocator's
// defaults (plain). Both load the same preloaded library.
void Prepare(bool plain)
{
    const QByteArray other = qgetenv("ORV_BENCH_APP");
    setenv("ORVANEDIR", other.isEmpty() ? ORV_APP_DIR : other.constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LD_PRELOAD", ORV_HEAP_SETTING_SHIM, 1);
    if (plain)
        setenv("ORV_BENCH_PLAIN_HEAP", "1", 1);
    else
        unsetenv("ORV_BENCH_PLAIN_HEAP");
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

void IdleWindow(benchmark::State& state)
{
    Prepare(state.range(0) != 0);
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

// Whole command-line runs in work with the arguments, one per iteration, each into an empty folder "out" where it
// must save that many results. Counters per run: its processor time, page faults and peak resident memory.
void MeasureRuns(benchmark::State& state, const QTemporaryDir& work, const QList<QByteArray>& arguments, int results)
{
    const QByteArray folder = QFile::encodeName(work.path());
    const QString out = work.filePath(QStringLiteral("out"));
    double cpuMs = 0;
    double faults = 0;
    double peakMb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(out).removeRecursively();
        QDir(work.path()).mkdir(QStringLiteral("out"));
        state.ResumeTiming();
        const CMeasuredRun run = RunMeasured(Program(), arguments, folder, QProcessEnvironment());
        // A result larger than any phone takes fails the run, which still converts and saves it whole.
        if (!(run.ExitedWith(0) || run.ExitedWith(1)) || QDir(out).entryList(QDir::Files).size() != results) {
            state.SkipWithError("the run did not convert its sources");
            break;
        }
        cpuMs += run.cpuMs;
        faults += double(run.minorFaults);
        peakMb += run.peakKb / 1024.0;
    }
    const double runs = double(state.iterations());
    state.counters["cpu_ms"] = cpuMs / runs;
    state.counters["faults"] = faults / runs;
    state.counters["peak_MB"] = peakMb / runs;
}

// Tunes of 14 notes, like the example ring tone: with the allocator's defaults each source's conversion frees
// enough at the top of the heap for it to be handed back.
void TwoThousandRingTones(benchmark::State& state)
{
    Prepare(state.range(0) != 0);
    QTemporaryDir work;
    for (int i = 0; i < 2000; ++i) {
        const QByteArray tune =
            "Tune" + QByteArray::number(i) + ":d=4,o=5,b=112:8c,8e,8g,c6,8b,8g,2e,8d,8f,8a,g,8e,8d,2c\n";
        QFile file(work.filePath(QStringLiteral("t%1.rtx").arg(i)));
        if (!file.open(QIODevice::WriteOnly) || file.write(tune) < 0) {
            state.SkipWithError("cannot write the sources");
            return;
        }
    }
    MeasureRuns(state, work, {"/profile=Model A", "/converter=imy", "/destination=out", "/logfile=bench.log", "*.rtx"},
                2000);
}

void LargeMidi(benchmark::State& state, const char* converter)
{
    Prepare(state.range(0) != 0);
    QTemporaryDir work;
    QFile source(work.filePath(QStringLiteral("large.mid")));
    if (!source.open(QIODevice::WriteOnly) || source.write(LargeMidiFile()) < 0) {
        state.SkipWithError("cannot write the source");
        return;
    }
    source.close();
    MeasureRuns(state, work,
                {"/profile=Model A", QByteArray("/converter=") + converter, "/destination=out", "/logfile=bench.log",
                 "large.mid"},
                1);
    state.counters["source_kB"] = double(source.size()) / 1024.0;
}

void LargeMidiToImy(benchmark::State& state)
{
    LargeMidi(state, "imy");
}

void LargeMidiToQbr(benchmark::State& state)
{
    LargeMidi(state, "qbr");
}

// Each workload with the setting (plain:0) and with the allocator's defaults (plain:1), one run a repetition.
void WithAndWithoutTheSetting(benchmark::internal::Benchmark* workload)
{
    workload->ArgName("plain")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

BENCHMARK(IdleWindow)->Apply(WithAndWithoutTheSetting);
BENCHMARK(TwoThousandRingTones)->Apply(WithAndWithoutTheSetting);
BENCHMARK(LargeMidiToImy)->Apply(WithAndWithoutTheSetting);
BENCHMARK(LargeMidiToQbr)->Apply(WithAndWithoutTheSetting);

} // namespace
