// The long-lived decoder child and the model hand-back that keep a crashing decoder out
// of the program.
#include "platform/assimp/IsolatedWorker.h"
#include "platform/assimp/MeshDataWire.h"

#include <gtest/gtest.h>

#include <csignal>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include <unistd.h>

namespace {

using namespace platform::gfx;
using platform::real::decodeMeshData;
using platform::real::encodeMeshData;
using platform::real::IsolatedWorker;

// Answers "echo:" requests with their bytes, "pid" with the child's process id, and
// makes the rest of its cases misbehave.
bool testWork(const std::string& request, std::string& answer)
{
    // rfind with position 0 is a prefix test. The rest is copied by length, so NUL bytes in the
    // request come back too.
    if (request.rfind("echo:", 0) == 0) {
        answer = request.substr(5);
        return true;
    }
    if (request == "pid") {
        answer = std::to_string(getpid());
        return true;
    }
    if (request.rfind("allocate:", 0) == 0) { // that many megabytes, every byte touched
        // Filling with 1 writes to every page, so the memory is really used. If the block does not
        // fit, the vector throws out of this function.
        const std::vector<char> block(std::stoul(request.substr(9)) << 20, '\1');
        answer = std::to_string(block.size());
        return true;
    }
    if (request.rfind("leak:", 0) == 0) { // that many megabytes, never given back
        // The static vector keeps each block until the process ends, so the loss adds up over the
        // calls one child serves.
        static std::vector<std::unique_ptr<char[]>> lost;
        lost.push_back(std::make_unique<char[]>(std::stoul(request.substr(5)) << 20));
        answer = "lost";
        return true;
    }
    if (request == "fails") {
        // Sets an answer and still refuses, to show that the caller never sees text from a failed
        // request.
        answer = "ignored";
        return false;
    }
    if (request == "throws")
        throw 1;
    if (request == "crashes")
        raise(SIGSEGV);
    // Sleeps until a signal arrives, so the call can end only through its deadline.
    if (request == "hangs")
        pause();
    return false;
}

TEST(IsolatedWorker, OnlyAFinishedSuccessfulAnswerComesBackAndTheNextCallIsServedAgain)
{
    IsolatedWorker worker(&testWork, 0);
    struct Case {
        std::string request;
        int timeoutMs; // generous unless the case is about the deadline
        bool answered;
    };
    // The echo request is built with its length, 5 bytes of prefix and 3 of payload, because a
    // plain literal would stop at the NUL.
    const Case cases[] = {
        {std::string("echo:a\0b", 8), 10000, true}, {"fails", 10000, false}, {"throws", 10000, false},
        {"crashes", 10000, false}, {"hangs", 200, false},
    };
    for (const Case& c : cases) {
        // Starts non-empty so that a failed call has to clear it to pass.
        std::string answer = "stale";
        EXPECT_EQ(worker.call(c.request, c.timeoutMs, answer), c.answered) << c.request;
        EXPECT_EQ(answer, c.answered ? std::string("a\0b", 3) : std::string()) << c.request;
        // Whatever happened, the next request is answered.
        EXPECT_TRUE(worker.call("echo:next", 10000, answer)) << c.request;
        EXPECT_EQ(answer, "next") << c.request;
    }
}

TEST(IsolatedWorker, OneChildServesEveryCallUntilItDies)
{
    std::string answer;
    pid_t first = 0;
    {
        // The inner scope ends the worker before the last check, which needs its destructor to
        // have run.
        IsolatedWorker worker(&testWork, 0);
        EXPECT_EQ(worker.child(), 0); // nothing runs before the first call
        ASSERT_TRUE(worker.call("pid", 10000, answer));
        // The child reports its own process id, which is then compared with what the worker
        // believes.
        first = static_cast<pid_t>(std::stoi(answer));
        EXPECT_NE(first, getpid());
        EXPECT_EQ(worker.child(), first);
        for (int i = 0; i < 20; ++i) {
            ASSERT_TRUE(worker.call("pid", 10000, answer));
            EXPECT_EQ(std::stoi(answer), first);
        }
        EXPECT_FALSE(worker.call("fails", 10000, answer));
        EXPECT_EQ(worker.child(), first); // a refusal keeps the child
        EXPECT_FALSE(worker.call("crashes", 10000, answer));
        EXPECT_EQ(worker.child(), 0);
        ASSERT_TRUE(worker.call("pid", 10000, answer));
        EXPECT_NE(std::stoi(answer), first);
        // Now the replacement child, the one still running when the worker is destroyed.
        first = worker.child();
    }
    // The worker's end ends and reaps its child.
    EXPECT_NE(kill(first, 0), 0);
}

TEST(IsolatedWorker, TheChildsMemoryGrowsByItsHeadroomOnly)
{
    IsolatedWorker worker(&testWork, std::size_t{256} << 20);
    std::string answer;
    // 64 MB fits in the 256 MB headroom and is freed before the next request, so the same request
    // works again at the end.
    EXPECT_TRUE(worker.call("allocate:64", 10000, answer));
    const pid_t child = worker.child();
    // Past the headroom the allocation fails in the child: a refusal, and the child lives on.
    EXPECT_FALSE(worker.call("allocate:2048", 10000, answer));
    EXPECT_EQ(worker.child(), child);
    EXPECT_TRUE(worker.call("allocate:64", 10000, answer));
}

TEST(IsolatedWorker, AChildThatLostHalfItsHeadroomEndsAfterItsAnswer)
{
    IsolatedWorker worker(&testWork, std::size_t{256} << 20);
    std::string answer;
    ASSERT_TRUE(worker.call("leak:40", 10000, answer));
    const pid_t child = worker.child();
    EXPECT_NE(child, 0); // 40 MB of 256 lost: it goes on
    // 40 + 100 = 140 MB lost, past the 128 MB that is half the headroom.
    ASSERT_TRUE(worker.call("leak:100", 10000, answer));
    EXPECT_EQ(answer, "lost"); // the answer still comes back whole
    EXPECT_EQ(worker.child(), 0);
    // Signal 0 only asks whether the process exists. An unreaped child would still count as
    // existing, so a failure shows it was reaped too.
    EXPECT_NE(kill(child, 0), 0); // ended and reaped
    ASSERT_TRUE(worker.call("pid", 10000, answer));
    EXPECT_NE(std::stoi(answer), child);
    // 200 MB would not fit beside the 140 MB lost in the old child, as only 116 MB of its 256
    // would be left.
    EXPECT_TRUE(worker.call("allocate:200", 10000, answer)); // the new child has the whole headroom
}

// A lock of the program's that its work takes too, as malloc's or a library's.
std::mutex sharedLock;

bool lockingWork(const std::string& request, std::string& answer)
{
    if (request == "crashes")
        raise(SIGSEGV);
    const std::lock_guard<std::mutex> lock(sharedLock);
    answer = request;
    return true;
}

// A child forked while another thread holds a lock finds it held for good; the children
// of a worker made before that thread started, the first and the one after a crash,
// take it as free.
TEST(IsolatedWorker, ItsChildrenWorkWhileAnotherThreadHoldsALockTheirWorkTakes)
{
    IsolatedWorker worker(&lockingWork, 0);
    std::promise<void> held;
    std::promise<void> release;
    std::thread holder([&] {
        const std::lock_guard<std::mutex> lock(sharedLock);
        held.set_value();
        release.get_future().wait();
    });
    held.get_future().wait();
    std::string answer;
    EXPECT_TRUE(worker.call("first", 3000, answer));
    EXPECT_EQ(answer, "first");
    EXPECT_FALSE(worker.call("crashes", 3000, answer));
    EXPECT_TRUE(worker.call("after the crash", 3000, answer));
    EXPECT_EQ(answer, "after the crash");
    release.set_value();
    holder.join();
}

TEST(IsolatedWorker, LargeBinaryRequestsAndAnswersPassWhole)
{
    IsolatedWorker worker(&testWork, 0);
    std::string payload(3 << 20, '\0');
    // The values run 0, 138, 25 and so on, repeating every 251 bytes. That is out of step with
    // power-of-two block sizes, so a lost or swapped block shows up, and NUL bytes are included.
    for (std::size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<char>(i * 7919 % 251);
    std::string answer;
    ASSERT_TRUE(worker.call("echo:" + payload, 10000, answer));
    EXPECT_EQ(answer, payload);
}

// A small consistent model: indices stay below the 3 vertices, the two subsets cover the 6 indices
// exactly, and each subset has a material. The refusal cases each break one of these rules or
// damage the encoded bytes.
MeshData sample()
{
    MeshData mesh;
    mesh.vertices = {{{1, 2, 3}, {0, 1, 0}, {0.25f, 0.5f}}, {{4, 5, 6}, {0, 0, -1}, {1, 0}}, {{7, 8, 9}, {1, 0, 0}, {0, 1}}};
    mesh.indices = {0, 1, 2, 2, 1, 0};
    mesh.subsets = {{0, 3}, {3, 3}};
    MeshMaterial a;
    a.diffuse = {1, 0.5f, 0.25f, 0.75f};
    a.power = 12.5f;
    a.textureFile = "skin.png";
    MeshMaterial b;
    b.emissive = {0.5f, 0, 0, 1};
    mesh.materials = {a, b};
    return mesh;
}

TEST(MeshDataWire, RoundTripKeepsEveryNumberAndName)
{
    MeshData back;
    ASSERT_TRUE(decodeMeshData(encodeMeshData(sample()), back));
    ASSERT_EQ(back.vertices.size(), 3u);
    EXPECT_FLOAT_EQ(back.vertices[2].position.z, 9);
    EXPECT_FLOAT_EQ(back.vertices[0].uv.x, 0.25f);
    EXPECT_EQ(back.indices, sample().indices);
    ASSERT_EQ(back.subsets.size(), 2u);
    EXPECT_EQ(back.subsets[1].firstIndex, 3u);
    ASSERT_EQ(back.materials.size(), 2u);
    EXPECT_EQ(back.materials[0].textureFile, "skin.png");
    EXPECT_FLOAT_EQ(back.materials[0].power, 12.5f);
    EXPECT_FLOAT_EQ(back.materials[0].diffuse.a, 0.75f);
    EXPECT_FLOAT_EQ(back.materials[1].emissive.r, 0.5f);
}

TEST(MeshDataWire, RefusesTruncatedOrInconsistentModels)
{
    const std::string whole = encodeMeshData(sample());
    MeshData badIndex = sample();
    // With 3 vertices the highest valid index is 2.
    badIndex.indices[4] = 3;
    MeshData badSubset = sample();
    // The subset starts at 3, so 4 indices would run to 7 where the model has 6.
    badSubset.subsets[1].indexCount = 4;
    MeshData missingMaterial = sample();
    // Leaves one material for two subsets.
    missingMaterial.materials.pop_back();
    const std::string cases[] = {
        "",
        whole.substr(0, whole.size() - 1),
        whole.substr(0, 10),
        whole + "x",
        encodeMeshData(badIndex),
        encodeMeshData(badSubset),
        encodeMeshData(missingMaterial),
    };
    for (const std::string& bytes : cases) {
        // Starts with a full model, so the check below proves that a refusal empties the vertices
        // rather than leaving old ones behind.
        MeshData out = sample();
        EXPECT_FALSE(decodeMeshData(bytes, out)) << bytes.size();
        EXPECT_TRUE(out.vertices.empty());
    }
}

} // namespace
