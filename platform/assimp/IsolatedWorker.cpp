// The keeper forks each child, a socket pair carries requests and answers (each a
// length and its bytes), every call has a deadline, and the child is killed and reaped
// whenever an answer is not whole. The child keeps none of the program's other files
// and ends with _exit, so that none of the parent's exit handlers or buffers run twice.
#include "platform/assimp/IsolatedWorker.h"

#include "platform/assimp/SocketBytes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace platform::real {

namespace {

using socketbytes::NO_DEADLINE;
using socketbytes::receiveAll;
using socketbytes::sendAll;

constexpr std::uint64_t MAX_MESSAGE_BYTES = std::uint64_t{1} << 30;
constexpr int CHILD_CHANNEL = 3;
constexpr char ANSWERED = 'K';
constexpr char REFUSED = 'R';
// Sent after the status: whether the child ends after this answer.
constexpr char GOES_ON = 'G';
constexpr char ENDS = 'E';

// The address space in bytes this process has now (inherited mappings included); 0 when
// it cannot be read.
std::size_t addressSpaceNow()
{
    char text[64] = {};
    const int fd = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0)
        return 0;
    return static_cast<std::size_t>(std::strtoull(text, nullptr, 10)) * static_cast<std::size_t>(getpagesize());
}

// The child's set-up: only the standard streams and its end of the socket stay open,
// its memory may grow by the headroom only, a crash (expected of damaged input) leaves
// no core file, the signals that end the program end the child too, and so does the
// program's death (a child stuck in its work would otherwise outlive a killed
// program for good); its parent is the keeper, which dies with the program. Gives the
// child's address space at its start (0 when it has no limit).
std::size_t prepareChild(int channel, std::size_t headroom, pid_t parent)
{
    becomeChildOf(parent, channel, CHILD_CHANNEL);
    const std::size_t size = headroom == 0 ? 0 : addressSpaceNow();
    if (size != 0) {
        const rlimit memory{size + headroom, size + headroom};
        setrlimit(RLIMIT_AS, &memory);
    }
    return size;
}

// A library can lose memory on damaged input for good; a child that has lost half its
// headroom so would soon refuse whole models too, and gives way to a new one.
bool spent(std::size_t startSize, std::size_t headroom)
{
    return startSize != 0 && addressSpaceNow() > startSize + headroom / 2;
}

[[noreturn]] void serve(const IsolatedWorker::Work& work, std::size_t startSize, std::size_t headroom)
{
    for (;;) {
        std::uint64_t length = 0;
        if (!receiveAll(CHILD_CHANNEL, &length, sizeof length, NO_DEADLINE) || length > MAX_MESSAGE_BYTES)
            _exit(0); // the program is gone, or it said nonsense
        std::string request;
        std::string answer;
        bool ok = false;
        try {
            request.resize(length);
            if (!receiveAll(CHILD_CHANNEL, request.data(), request.size(), NO_DEADLINE))
                _exit(0);
            ok = work(request, answer);
        } catch (...) {
            ok = false; // out of memory among others: a refusal
        }
        if (!ok)
            answer.clear();
        const char status[2] = {ok ? ANSWERED : REFUSED, spent(startSize, headroom) ? ENDS : GOES_ON};
        const std::uint64_t answerLength = answer.size();
        if (!sendAll(CHILD_CHANNEL, status, sizeof status, NO_DEADLINE) ||
            !sendAll(CHILD_CHANNEL, &answerLength, sizeof answerLength, NO_DEADLINE) ||
            !sendAll(CHILD_CHANNEL, answer.data(), answer.size(), NO_DEADLINE) || status[1] == ENDS)
            _exit(0);
    }
}

} // namespace

IsolatedWorker::IsolatedWorker(Work childWork, std::size_t memoryHeadroom)
    : work(std::move(childWork)), headroom(memoryHeadroom), keeper([this](int childChannel, pid_t parent) {
          const std::size_t startSize = prepareChild(childChannel, headroom, parent);
          serve(work, startSize, headroom);
      })
{
}

IsolatedWorker::~IsolatedWorker()
{
    stopChild();
}

pid_t IsolatedWorker::child() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return process;
}

bool IsolatedWorker::startChild()
{
    return keeper.startChild(process, channel);
}

void IsolatedWorker::stopChild()
{
    if (process == 0)
        return;
    close(channel);
    keeper.stopChild();
    process = 0;
    channel = -1;
}

bool IsolatedWorker::call(const std::string& request, int timeoutMs, std::string& answer)
{
    const std::lock_guard<std::mutex> lock(mutex);
    answer.clear();
    if (process == 0 && !startChild())
        return false;
    const std::int64_t deadline = socketbytes::nowMs() + timeoutMs;
    const std::uint64_t length = request.size();
    char status[2] = {};
    std::uint64_t answerLength = 0;
    std::string bytes;
    const bool whole = sendAll(channel, &length, sizeof length, deadline) &&
                       sendAll(channel, request.data(), request.size(), deadline) &&
                       receiveAll(channel, status, sizeof status, deadline) &&
                       receiveAll(channel, &answerLength, sizeof answerLength, deadline) &&
                       answerLength <= MAX_MESSAGE_BYTES && (bytes.resize(answerLength), true) &&
                       receiveAll(channel, bytes.data(), bytes.size(), deadline);
    if (!whole || (status[0] != ANSWERED && status[0] != REFUSED) || (status[1] != GOES_ON && status[1] != ENDS)) {
        stopChild(); // crashed, hung or confused: the next call starts a new one
        return false;
    }
    if (status[1] == ENDS)
        stopChild(); // it has lost too much memory: the next call starts a new one
    if (status[0] == REFUSED)
        return false;
    answer = std::move(bytes);
    return true;
}

} // namespace platform::real
