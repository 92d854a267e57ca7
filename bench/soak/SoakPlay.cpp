// The soak: games in a row on the fake backend for a given time, with the process's
// memory sampled at a fixed period (a minute unless told), then the game deleted and
// the heap compared with before it. tools/soak.sh runs it under LeakSanitizer.
//   soak_play[_easy] MINUTES [SAMPLE_SECONDS]
#include "gameplay/game/Edition.h"
#include "soak/ProcessMemory.h"
#include "soak/SoakGames.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// Rounds down, so 2047 bytes print as 1 kB.
long kb(std::size_t bytes)
{
    return static_cast<long>(bytes / 1024);
}

// Filled during the run by takeSample() and noteTitle(), then read by printSummary() and the
// result line. The arrays are indexed by SoakGames::pilotKind().
struct Samples {
    int taken = 0;
    soak::MemoryReading first;
    soak::MemoryReading last;
    long highestResidentKb = 0;
    // The heap each time the title came back, by the way the game just ended was
    // played (each leaves its own last tune open): after the first such game and the latest.
    std::array<std::size_t, soak::SoakGames::PILOT_KINDS> heapAtFirstTitle{};
    std::array<std::size_t, soak::SoakGames::PILOT_KINDS> heapAtLastTitle{};
    std::size_t heapAtTitle = 0;

    // The largest growth of the heap at the title over the ways of play.
    long long titleGrowth() const
    {
        // Starting from 0 means a shrinking heap reports no growth, and a way of play that never
        // finished adds 0 - 0. Firsts of 1000, 2000, 0 and lasts of 1500, 1900, 0 give 500. Both
        // sides are made signed before subtracting, as unsigned values would wrap on a shrink.
        long long most = 0;
        for (std::size_t k = 0; k < heapAtFirstTitle.size(); ++k) {
            most = std::max(most, static_cast<long long>(heapAtLastTitle[k]) -
                                      static_cast<long long>(heapAtFirstTitle[k]));
        }
        return most;
    }

    // Zero marks a way of play not seen yet, so its first game sets both entries and later ones
    // move only the last.
    void noteTitle(int kind, std::size_t heap)
    {
        const auto k = static_cast<std::size_t>(kind);
        heapAtTitle = heap;
        heapAtLastTitle[k] = heap;
        if (heapAtFirstTitle[k] == 0) {
            heapAtFirstTitle[k] = heap;
        }
    }
};

void printHeader(double minutes, double sampleSeconds)
{
    std::printf("soak: %s edition, %.1f min, a sample every %.0f s, leak checker %s\n",
                edition::EASY ? "easy" : "normal", minutes, sampleSeconds,
                soak::leakCheckerPresent() ? "LeakSanitizer (checked at each sample and at exit)" : "none");
    std::printf("%7s %9s %9s %9s %10s %6s %7s %5s %5s %4s %11s %6s\n", "sample", "rss_kB", "peak_kB", "heap_kB",
                "title_kB", "games", "cleared", "lost", "other", "cut", "ticks", "leaks");
}

// Reads the memory before running the leak check, so the check's own work does not show in this
// sample.
void takeSample(Samples& samples, soak::SoakGames& games)
{
    const soak::MemoryReading now = soak::readMemory();
    const int leaky = soak::checkForLeaksNow();
    if (samples.taken == 0) {
        samples.first = now;
    }
    samples.last = now;
    ++samples.taken;
    if (now.residentKb > samples.highestResidentKb) {
        samples.highestResidentKb = now.residentKb;
    }
    const soak::GameCounts& c = games.counts();
    std::printf("%7d %9ld %9ld %9ld %10ld %6d %7d %5d %5d %4d %11ld %6d\n", samples.taken, now.residentKb,
                now.peakResidentKb, kb(now.heapBytes), kb(samples.heapAtTitle), c.started, c.cleared, c.lost,
                c.otherEnds, c.cutOff, c.ticks, leaky);
    // Pushes each row out at once, so a log or pipe shows progress during a long run.
    std::fflush(stdout);
}

void printSummary(const Samples& s, const soak::GameCounts& c)
{
    std::printf("games started %d: ended after the game clear %d, lost every life %d, other ends %d, cut off %d, "
                "paused and resumed %d; %ld ticks\n",
                c.started, c.cleared, c.lost, c.otherEnds, c.cutOff, c.paused, c.ticks);
    std::printf("rss first sample %ld kB, last %ld kB, growth %+ld kB, highest %ld kB\n", s.first.residentKb,
                s.last.residentKb, s.last.residentKb - s.first.residentKb, s.highestResidentKb);
    // Subtracts figures already rounded to kB, so this growth can differ by up to a kB from the
    // byte count; the title lines below give exact bytes.
    std::printf("heap first sample %ld kB, last %ld kB, growth %+ld kB\n", kb(s.first.heapBytes),
                kb(s.last.heapBytes), kb(s.last.heapBytes) - kb(s.first.heapBytes));
    // The order must match SoakGames::pilotKind(): 0 firing, 1 never firing, 2 sitting still.
    static const char* const KINDS[] = {"firing", "never firing", "sitting still"};
    for (std::size_t k = 0; k < s.heapAtFirstTitle.size(); ++k) {
        std::printf("heap at the title after a %s game: the first %ld kB, the last %ld kB, growth %+lld bytes\n",
                    KINDS[k], kb(s.heapAtFirstTitle[k]), kb(s.heapAtLastTitle[k]),
                    static_cast<long long>(s.heapAtLastTitle[k]) - static_cast<long long>(s.heapAtFirstTitle[k]));
    }
}

} // namespace

int main(int argc, char** argv)
{
    const double minutes = argc > 1 ? std::atof(argv[1]) : 1.0;
    const double sampleSeconds = argc > 2 ? std::atof(argv[2]) : 60.0;
    // atof() gives 0 for text that is not a number, so such an argument ends up here too.
    if (minutes <= 0 || sampleSeconds <= 0) {
        std::fprintf(stderr, "usage: %s MINUTES [SAMPLE_SECONDS]\n", argv[0]);
        return 2;
    }
    printHeader(minutes, sampleSeconds);
    // Taken before the games object exists; the same reading after its deletion is compared with
    // this one.
    const std::size_t heapBefore = soak::readMemory().heapBytes;
    Samples samples;
    auto games = std::make_unique<soak::SoakGames>();
    // make_unique has just allocated through operator new, so a balance of zero shows that the
    // counting versions are not the ones called.
    if (soak::readMemory().heapBytes == 0) {
        std::printf("heap not counted: this program's operator new is not in use (valgrind puts its own in), "
                    "so the heap figures read 0\n");
    }
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(minutes * 60.0);
    auto nextSample = start + std::chrono::duration<double>(sampleSeconds);
    // SoakGames starts in its title phase, so starting with true keeps the opening title from
    // being noted as the end of a game.
    bool wasAtTitle = true;
    while (Clock::now() < end) {
        games->step();
        if (games->atTitle() && !wasAtTitle) {
            // pilotKind() still names the game that just ended, because the pilot changes only
            // when the next game starts.
            samples.noteTitle(games->pilotKind(), soak::readMemory().heapBytes);
        }
        wasAtTitle = games->atTitle();
        // A sample due at or after the end is left to the closing one below the loop. With 1
        // minute and 60 seconds, nextSample equals end and only the closing sample is taken.
        if (Clock::now() >= nextSample && nextSample < end) {
            takeSample(samples, *games);
            // Steps from the time the sample was due, not from now, so late samples do not push
            // back the later ones.
            nextSample += std::chrono::duration<double>(sampleSeconds);
        }
    }
    takeSample(samples, *games);
    // A copy, since counts() returns a reference into the object deleted on the next line.
    const soak::GameCounts counts = games->counts();
    games.reset();
    printSummary(samples, counts);
    const std::size_t heapAfter = soak::readMemory().heapBytes;
    std::printf("heap before the game %ld kB, after it was deleted %ld kB (%+lld bytes)\n", kb(heapBefore),
                kb(heapAfter), static_cast<long long>(heapAfter) - static_cast<long long>(heapBefore));
    // Runs once more with the games gone, so blocks orphaned by their deletion are looked for too;
    // the result includes the checks made at the samples.
    const int leaky = soak::checkForLeaksNow();
    std::printf("leak checks that found a leak: %d\n", leaky);
    // One line for tools/soak.sh to read.
    std::printf("SOAK-RESULT games=%d lost=%d cut=%d rss_first_kb=%ld rss_last_kb=%ld heap_title_growth=%lld "
                "leaky_checks=%d\n",
                counts.started, counts.lost, counts.cutOff, samples.first.residentKb, samples.last.residentKb,
                samples.titleGrowth(), leaky);
    return 0;
}
