// The keeper reads one-byte orders on its socket: START answers with the new child's
// process id and, beside it, the program's end of the child's socket; STOP ends and
// reaps the child and answers once it is gone. The keeper ends when the program closes
// its socket or dies.
#include "platform/assimp/ChildKeeper.h"

#include "platform/assimp/SocketBytes.h"
#include "platform/system/ParentDeath.h"

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform::real {

namespace {

// The first descriptor after the standard streams; becomeChildOf puts the keeper's end here and
// closes everything from 4 up.
constexpr int KEEPER_CONTROL = 3;
constexpr char START = 'N';
constexpr char STOP = 'S';
// What the keeper needs at most for an order: a fork of a small process.
constexpr int ORDER_TIMEOUT_MS = 10000;

void reap(pid_t pid)
{
    // A signal can interrupt the wait; giving up then would leave a zombie whose process id is
    // still taken.
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// The pid in the message's bytes and the file in its control data (-1 when none came).
bool sendChild(int socket, pid_t pid, int file)
{
    msghdr message{};
    iovec bytes{&pid, sizeof pid};
    message.msg_iov = &bytes;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    if (file >= 0) {
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        cmsghdr* header = CMSG_FIRSTHDR(&message);
        header->cmsg_level = SOL_SOCKET;
        // SCM_RIGHTS makes the kernel open a copy of the descriptor in the receiving process, so
        // the sender can close its own once the message is sent.
        header->cmsg_type = SCM_RIGHTS;
        header->cmsg_len = CMSG_LEN(sizeof(int));
        std::memcpy(CMSG_DATA(header), &file, sizeof file);
    }
    for (;;) {
        const ssize_t sent = sendmsg(socket, &message, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        return sent == static_cast<ssize_t>(sizeof pid);
    }
}

bool receiveChild(int socket, pid_t& pid, int& file, std::int64_t deadline)
{
    file = -1;
    if (!socketbytes::waitReady(socket, POLLIN, deadline))
        return false;
    msghdr message{};
    iovec bytes{&pid, sizeof pid};
    message.msg_iov = &bytes;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    message.msg_control = control;
    message.msg_controllen = sizeof control;
    ssize_t got = 0;
    do {
        got = recvmsg(socket, &message, MSG_CMSG_CLOEXEC);
    } while (got < 0 && errno == EINTR);
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr; header = CMSG_NXTHDR(&message, header)) {
        if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS)
            std::memcpy(&file, CMSG_DATA(header), sizeof file);
    }
    // The keeper reports a failed start as pid 0 with no descriptor, which fails this test.
    if (got == static_cast<ssize_t>(sizeof pid) && pid > 0 && file >= 0)
        return true;
    // A descriptor that came with an unusable message is already open here and would leak.
    if (file >= 0)
        close(file);
    file = -1;
    return false;
}

[[noreturn]] void keep(const ChildKeeper::ChildMain& childMain)
{
    const pid_t self = getpid();
    pid_t child = 0;
    for (;;) {
        char order = 0;
        const bool ordered = socketbytes::receiveAll(KEEPER_CONTROL, &order, 1, socketbytes::NO_DEADLINE);
        // Whatever came, an order or the end of the socket, the current child goes first, so at
        // most one runs and START also replaces a hung one.
        if (child != 0) {
            kill(child, SIGKILL);
            reap(child);
            child = 0;
        }
        if (!ordered)
            _exit(0); // the program is gone
        if (order == STOP) {
            if (!socketbytes::sendAll(KEEPER_CONTROL, &STOP, 1, socketbytes::NO_DEADLINE))
                _exit(0);
            continue;
        }
        if (order != START)
            _exit(0);
        int ends[2] = {-1, -1};
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) == 0) {
            child = fork();
            if (child == 0) {
                // The child also inherits ends[0] and the control socket; the main that
                // IsolatedWorker passes sheds both through becomeChildOf.
                childMain(ends[1], self);
                _exit(0);
            }
            // With the keeper's copy open, the program would not see the stream end when the child
            // dies.
            close(ends[1]);
            if (child < 0) {
                // A -1 kept here would reach kill() at the next order, and kill(-1) signals every
                // process it may.
                child = 0;
                close(ends[0]);
                ends[0] = -1;
            }
        }
        const bool told = sendChild(KEEPER_CONTROL, child, ends[0]);
        // The message carried its own reference. A copy kept here would hide from the child that
        // the program closed its side.
        if (ends[0] >= 0)
            close(ends[0]);
        if (!told)
            _exit(0);
    }
}

} // namespace

void becomeChildOf(pid_t parent, int fd, int slot)
{
    system::dieWithParent(parent);
    // Comes before the closing below, which takes the original too when it lies above slot: with
    // fd 7 and slot 3, 7 is copied to 3, then 4 and up are closed.
    if (fd != slot)
        dup2(fd, slot);
    close_range(static_cast<unsigned>(slot) + 1, ~0U, 0);
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    // Handlers set by the program survive a fork; the default action makes these signals end the
    // process.
    for (const int s : {SIGINT, SIGTERM, SIGHUP})
        signal(s, SIG_DFL);
}

ChildKeeper::ChildKeeper(ChildMain main) : childMain(std::move(main))
{
    start();
}

ChildKeeper::~ChildKeeper()
{
    end();
}

// On failure keeper stays 0, which running() and startChild() take as no keeper.
void ChildKeeper::start()
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    const pid_t program = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        close(ends[0]);
        close(ends[1]);
        return;
    }
    if (pid == 0) {
        becomeChildOf(program, ends[1], KEEPER_CONTROL);
        keep(childMain);
    }
    close(ends[1]);
    control = ends[0];
    keeper = pid;
}

void ChildKeeper::end()
{
    if (keeper == 0)
        return;
    // Its child, if one still runs, dies with it.
    close(control);
    kill(keeper, SIGKILL);
    reap(keeper);
    keeper = 0;
    control = -1;
}

bool ChildKeeper::startChild(pid_t& child, int& channel)
{
    child = 0;
    channel = -1;
    if (keeper == 0)
        start();
    if (keeper == 0)
        return false;
    // One deadline covers both steps: if sending takes 4000 ms, the answer has 6000 left.
    const std::int64_t deadline = socketbytes::nowMs() + ORDER_TIMEOUT_MS;
    if (socketbytes::sendAll(control, &START, 1, deadline) && receiveChild(control, child, channel, deadline))
        return true;
    // receiveChild may have stored a pid before it failed.
    child = 0;
    end(); // it cannot fork, or it is gone
    return false;
}

void ChildKeeper::stopChild()
{
    if (keeper == 0)
        return;
    const std::int64_t deadline = socketbytes::nowMs() + ORDER_TIMEOUT_MS;
    char answer = 0;
    // A late answer left in the socket would be read as the reply to the next order, so the keeper
    // goes, and its socket with it.
    if (!socketbytes::sendAll(control, &STOP, 1, deadline) ||
        !socketbytes::receiveAll(control, &answer, 1, deadline) || answer != STOP)
        end();
}

} // namespace platform::real
