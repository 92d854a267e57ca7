// downloadUrl and TextLines::loadFromUrl on libcurl against a real HTTP server
// that the test starts on 127.0.0.1 (Python's http.server on a free port).
#include "framework/system/SystemUtilities.h"
#include "framework/text/TextLines.h"
#include "platform/Service.h"
#include "platform/curl/CurlInternet.h"

#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

// The fixture installs the libcurl-based Internet service, writes files of known content into a
// scratch folder and has a Python server offer them, and the tests compare what they fetch with
// what was written. The server's constructor waits for the port number that the child prints, so a
// positive port means that connections are already accepted. A null buffer marks a failed
// download, while an empty body gives a count of 0 with a buffer. RefusingPort supplies an address
// where nothing answers.
extern char** environ;

namespace {

// Serves a folder on loopback; /agent answers with the request's User-Agent.
constexpr const char* SERVER_SCRIPT = R"(
import functools, http.server, sys
class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def do_GET(self):
        if self.path == '/agent':
            body = self.headers.get('User-Agent', '').encode('latin-1')
            self.send_response(200)
            self.send_header('Content-Length', str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_GET()
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(Handler, directory=sys.argv[1]))
print(server.server_address[1], flush=True)
server.serve_forever()
)";

// The server process, stopped when the test ends.
class LocalHttpServer {
public:
    // Blocks until the child has printed its port or closed its output. If the pipe or the start
    // fails, port ends up as 0, which SetUp checks.
    explicit LocalHttpServer(const std::string& folder)
    {
        int out[2] = {-1, -1};
        if (pipe(out) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // These actions run in the child: its standard output becomes the pipe's write end, and
        // the read end, which it does not need, is closed.
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string script = SERVER_SCRIPT;
        // The casts only satisfy the parameter type; posix_spawnp does not change the strings.
        char* argv[] = {const_cast<char*>("python3"), const_cast<char*>("-c"), const_cast<char*>(script.c_str()),
                        const_cast<char*>(folder.c_str()), nullptr};
        if (posix_spawnp(&child, "python3", &actions, nullptr, argv, environ) != 0) {
            // The pid is unspecified after a failed spawn, and -1 makes the read loop and the
            // destructor leave it alone.
            child = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        // Without this the parent would hold the pipe open itself, and the read below would never
        // end if Python stopped before printing.
        close(out[1]);
        // The first line the server prints is its port.
        std::string line;
        char c = 0;
        // One byte at a time up to the line feed; an end of output or a read error stops it too.
        while (child > 0 && read(out[0], &c, 1) == 1 && c != '\n') {
            line.push_back(c);
        }
        close(out[0]);
        port = std::atoi(line.c_str());
    }
    ~LocalHttpServer()
    {
        if (child > 0) {
            kill(child, SIGTERM);
            // Collects the ended child so that no zombie stays behind.
            waitpid(child, nullptr, 0);
        }
    }
    // A copy would signal and wait for the same pid a second time.
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    pid_t child = -1;
    int port = 0;
};

// A loopback port that is bound but not listening: connections are refused.
class RefusingPort {
public:
    // The port in the zeroed address is 0, so bind picks a free one and getsockname reports which.
    // Holding the socket keeps other programs from taking that port during the test.
    RefusingPort()
    {
        socketFd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (socketFd >= 0 && bind(socketFd, reinterpret_cast<sockaddr*>(&address), size) == 0
            && getsockname(socketFd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
            port = ntohs(address.sin_port);
        }
    }
    ~RefusingPort()
    {
        if (socketFd >= 0) {
            close(socketFd);
        }
    }
    // A copy would close the same descriptor twice.
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;

    int socketFd = -1;
    int port = 0;
};

class DownloadFromLocalServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::Service<platform::system::Internet>::install(std::make_unique<platform::real::CurlInternet>());
        files.write("hello.txt", "hello, world");
        files.write("empty.txt", "");
        // The explicit length keeps the zero bytes; the literal alone would end after "a".
        files.write("binary.bin", std::string("a\0b\0", 4));
        big.reserve(300000);
        // libcurl hands over at most 16 KB at a time by default, so this body arrives in many
        // pieces. The numbered lines make a lost or swapped piece show.
        for (int i = 0; big.size() < 300000; ++i) {
            big += "line " + std::to_string(i) + "\n";
        }
        files.write("big.txt", big);
        files.write("euc.ini", "HighScore=\xA4\xA2\r\nname=x\r\n");
        server = std::make_unique<LocalHttpServer>(files.path());
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_GT(server->port, 0) << "the local HTTP server did not start";
    }
    void TearDown() override
    {
        server.reset();
        platform::Service<platform::system::Internet>::uninstall();
    }

    // Downloads and frees; the bytes received and whether the buffer ended in 0.
    std::string fetch(const std::string& url, std::uint32_t& count, bool& nullBuffer, const char* agent = "Valmoret")
    {
        // Starts as a non-null dummy, so a null afterwards must have been written by downloadUrl.
        char* buffer = reinterpret_cast<char*>(1);
        count = downloadUrl(url, &buffer, agent);
        nullBuffer = buffer == nullptr;
        std::string bytes;
        if (buffer != nullptr) {
            // Copied by count, so zero bytes inside the body survive. For "hello, world" the count
            // is 12 and the extra zero stands at index 12.
            bytes.assign(buffer, count);
            EXPECT_EQ(buffer[count], '\0');
        }
        // The caller owns the buffer and frees it with free, which also accepts null.
        std::free(buffer);
        return bytes;
    }

    test::ScratchFolder files;
    std::string big;
    std::unique_ptr<LocalHttpServer> server;
};

TEST_F(DownloadFromLocalServer, BodiesArriveWhole)
{
    struct Case {
        std::string path;
        std::string body;
    };
    const Case cases[] = {
        {"/hello.txt", "hello, world"},
        {"/binary.bin", std::string("a\0b\0", 4)},
        {"/big.txt", big},
    };
    for (const Case& c : cases) {
        std::uint32_t count = 0;
        bool nullBuffer = true;
        const std::string bytes = fetch(server->url(c.path), count, nullBuffer);
        EXPECT_FALSE(nullBuffer) << c.path;
        EXPECT_EQ(count, c.body.size()) << c.path;
        EXPECT_EQ(bytes, c.body) << c.path;
    }
}

TEST_F(DownloadFromLocalServer, EmptyBodyGivesCountZeroAndOneZeroByte)
{
    std::uint32_t count = 1;
    bool nullBuffer = true;
    // The bytes are not needed here, as fetch itself checks the zero after the body.
    fetch(server->url("/empty.txt"), count, nullBuffer);
    EXPECT_EQ(count, 0u);
    EXPECT_FALSE(nullBuffer);
}

TEST_F(DownloadFromLocalServer, UnreachableUrlsGiveZeroAndNull)
{
    // Has to live through the loop, or its port could be given to another program.
    RefusingPort refusing;
    ASSERT_GT(refusing.port, 0);
    const std::string cases[] = {
        "http://127.0.0.1:" + std::to_string(refusing.port) + "/hello.txt", // refused
        server->url("/missing.txt"),                                         // an error status
        "file:///etc/passwd",                                                // no web protocol
        "not a url",
    };
    for (const std::string& url : cases) {
        std::uint32_t count = 1;
        bool nullBuffer = false;
        fetch(url, count, nullBuffer);
        EXPECT_EQ(count, 0u) << url;
        EXPECT_TRUE(nullBuffer) << url;
    }
}

TEST_F(DownloadFromLocalServer, SendsTheUserAgent)
{
    std::uint32_t count = 0;
    bool nullBuffer = true;
    // The server sends the request's header back as the body, so the download shows what was sent.
    EXPECT_EQ(fetch(server->url("/agent"), count, nullBuffer, "Valmoret/1.0 test"), "Valmoret/1.0 test");
}

TEST_F(DownloadFromLocalServer, TextLinesFromUrl)
{
    TextLines lines;
    ASSERT_TRUE(lines.loadFromUrl(server->url("/euc.ini"), "Valmoret"));
    // The final line break leaves an empty third line, which counts.
    ASSERT_EQ(lines.lineCount(), 3);
    EXPECT_EQ(lines.getValue("HighScore"), "\x82\xA0"); // EUC-JP became Shift-JIS
    EXPECT_EQ(lines.getValue("name"), "x");
    EXPECT_EQ(lines.lineAt(2), "");

    // Puts in a known line that each failed load below must leave in place. An empty body counts
    // as a failure here, although downloadUrl returns a buffer for it.
    lines.parseText("kept");
    EXPECT_FALSE(lines.loadFromUrl(server->url("/empty.txt"), "Valmoret"));
    EXPECT_FALSE(lines.loadFromUrl(server->url("/missing.txt"), "Valmoret"));
    RefusingPort refusing;
    EXPECT_FALSE(lines.loadFromUrl("http://127.0.0.1:" + std::to_string(refusing.port) + "/", "Valmoret"));
    ASSERT_EQ(lines.lineCount(), 1);
    EXPECT_EQ(lines.lineAt(0), "kept");
}

} // namespace
