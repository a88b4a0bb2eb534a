#pragma once
// Tunes built from a seed, the same on every platform: a seeded choice and a writer that gathers notes per track in
// any order. The MSEQ benchmark's tunes and the program memory benchmark's folder of tunes are made with them.
#include "MidiFileBuilder.h"

#include <QByteArray>
#include <QList>

#include <algorithm>
#include <cstdint>
#include <vector>

// Notes gathered per track in any order, then written as one SMF track each
// (its tempo and program first).
class TuneTracks
{
public:
    explicit TuneTracks(int count) : m_Tracks(size_t(count)) {}
    void Note(int track, int channel, uint32_t tick, int key, uint32_t length, int velocity)
    {
        m_Tracks[size_t(track)].push_back({tick, 0x90 | channel, key, velocity});
        m_Tracks[size_t(track)].push_back({tick + length, 0x80 | channel, key, 0});
    }
    // tempo (microseconds a quarter) goes on the first track; programs[t] < 0
    // gives track t no program change.
    QByteArray File(uint32_t tempo, const std::vector<int>& programs, int division = 96)
    {
        QList<SmfTrack> smf;
        for (size_t track = 0; track < m_Tracks.size(); ++track) {
            std::vector<Event>& events = m_Tracks[track];
            std::stable_sort(events.begin(), events.end(),
                             [](const Event& a, const Event& b) { return a.tick < b.tick; });
            SmfTrack out;
            if (track == 0)
                out.Tempo(0, tempo);
            if (track < programs.size() && programs[track] >= 0)
                out.Program(0, int(track), programs[track]);
            uint32_t now = 0;
            for (const Event& e : events) {
                out.Message(e.tick - now, e.status, e.key, e.velocity);
                now = e.tick;
            }
            smf.append(out);
        }
        return SmfFile(smf, division);
    }

private:
    struct Event
    {
        uint32_t tick;
        int status, key, velocity;
    };
    std::vector<std::vector<Event>> m_Tracks;
};

// A seeded choice in 0..range-1, the same on every platform.
class TuneRandom
{
public:
    explicit TuneRandom(uint32_t seed) : m_Seed(seed) {}
    uint32_t operator()(uint32_t range)
    {
        m_Seed = m_Seed * 1103515245u + 12345u;
        return ((m_Seed >> 16) & 0x7FFF) % range;
    }

private:
    uint32_t m_Seed;
};
