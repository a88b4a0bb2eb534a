// A memory file's buffer of megabytes filled as a converter fills a long sound: piece by piece, grown as it goes
// or reserved once up front, then freed. Each case runs twice in the same run, through the memory file's own
// growth (Util/MemFileGrowth.h): once with its huge-page request, as the memory file grows, and once without, so
// what the request buys shows beside the plain path. Run with repetitions and
// --benchmark_enable_random_interleaving=true: this is a virtual machine.
// Counters per fill: the page faults taken (faults), the resident memory the filled buffer holds (resident_kB)
// and how much of it lies on huge pages (huge_kB, 0 where the system gives none).
#include "Util/MemFileGrowth.h"

#include <QByteArray>
#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <sys/resource.h>

namespace {

constexpr uint32_t kPiece = 4096;

// A fixed threshold keeps the allocator from raising it after each free: every fill then starts in a mapping
// of its own, as the first long sound of a conversion's process does, rather than in pages a previous
// iteration left faulted in.
const bool g_FreshMappings = mallopt(M_MMAP_THRESHOLD, 128 * 1024) != 0;

// The same work for both paths: size bytes written piece by piece into buffer, grown before each piece.
bool Fill(uchar*& buffer, uint32_t& capacity, uint64_t size, bool reserveUpFront, bool advise)
{
    static const QByteArray piece = [] {
        QByteArray bytes(int(kPiece), '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 31 + 7);
        return bytes;
    }();
    if (reserveUpFront && !MemFileGrowth::Grow(buffer, capacity, size, advise))
        return false;
    for (uint64_t done = 0; done < size; done += kPiece) {
        if (!MemFileGrowth::Grow(buffer, capacity, done + kPiece, advise))
            return false;
        std::memcpy(buffer + done, piece.constData(), kPiece);
    }
    return true;
}

long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The process's resident anonymous memory and the part of it on huge pages, in kB.
void AnonymousMemory(long& residentKb, long& hugeKb)
{
    residentKb = hugeKb = 0;
    QFile rollup(QStringLiteral("/proc/self/smaps_rollup"));
    if (!rollup.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray& line : rollup.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2)
            continue;
        if (fields.at(0) == "Anonymous:")
            residentKb = fields.at(1).toLong();
        else if (fields.at(0) == "AnonHugePages:")
            hugeKb = fields.at(1).toLong();
    }
}

void FillMemFile(benchmark::State& state)
{
    const uint64_t size = uint64_t(state.range(0)) << 20;
    const bool reserveUpFront = state.range(1) != 0;
    const bool advise = state.range(2) != 0;
    if (!g_FreshMappings) {
        state.SkipWithError("the allocator's threshold cannot be fixed");
        return;
    }
    long faults = 0;
    long residentKb = 0;
    long hugeKb = 0;
    for (auto _ : state) {
        long baseResident = 0;
        long baseHuge = 0;
        state.PauseTiming();
        AnonymousMemory(baseResident, baseHuge);
        const long faultsBefore = MinorFaults();
        state.ResumeTiming();
        {
            uchar* buffer = nullptr;
            uint32_t capacity = 0;
            if (!Fill(buffer, capacity, size, reserveUpFront, advise)) {
                std::free(buffer);
                state.SkipWithError("the buffer could not grow");
                break;
            }
            benchmark::DoNotOptimize(buffer);
            state.PauseTiming();
            long filledResident = 0;
            long filledHuge = 0;
            AnonymousMemory(filledResident, filledHuge);
            residentKb += filledResident - baseResident;
            hugeKb += filledHuge - baseHuge;
            faults += MinorFaults() - faultsBefore;
            state.ResumeTiming();
            std::free(buffer);
        }
    }
    const double fills = double(state.iterations());
    state.counters["faults"] = double(faults) / fills;
    state.counters["resident_kB"] = double(residentKb) / fills;
    state.counters["huge_kB"] = double(hugeKb) / fills;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

BENCHMARK(FillMemFile)
    ->ArgsProduct({{4, 16, 64}, {0, 1}, {0, 1}})
    ->ArgNames({"MiB", "reserved", "advised"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
