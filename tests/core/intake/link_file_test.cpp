#include "core/intake/link_file.h"

#include "support/temp_environment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <thread>

namespace bvlc {
namespace {

namespace fs = std::filesystem;

class LinkFileTest : public ::testing::Test {
protected:
    fs::path writeFile(const std::string& name, const std::string& bytes) {
        const fs::path path = m_environment.root() / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    test::TempEnvironment m_environment;
};

TEST_F(LinkFileTest, ARegularFileWithinTheLimitIsReadAndDecoded) {
    const fs::path file = writeFile("links.txt", "\xEF\xBB\xBFhttps://example.com/\xC3\xBC\n");
    const LinkFileRead read = readLinkFile(file, 64);
    EXPECT_FALSE(read.failure);
    EXPECT_EQ(read.text, "https://example.com/\xC3\xBC\n");
    const LinkFileRead exact = readLinkFile(writeFile("exact.txt", std::string(64, 'x')), 64);
    EXPECT_FALSE(exact.failure) << "the limit itself is allowed";
}

TEST_F(LinkFileTest, EverythingElseIsRefusedWithItsReasonAndWithoutWaiting) {
    const fs::path fifo = m_environment.root() / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        fs::path path;
        LinkFileProblem problem;
        std::string english;
        std::string german;
    };
    const Case cases[] = {
        {fifo, LinkFileProblem::NotRegularFile, "not a regular file", "keine gew\xC3\xB6hnliche Datei"},
        {m_environment.root(), LinkFileProblem::NotRegularFile, "not a regular file", ""},
        {"/dev/zero", LinkFileProblem::NotRegularFile, "not a regular file", ""},
        {writeFile("big.txt", std::string((3u << 20) + 1, 'x')), LinkFileProblem::TooBig,
         "too big (4 MB; the limit is 2 MB)", "zu gro\xC3\x9F (4 MB; die Grenze ist 2 MB)"},
        {m_environment.root() / "missing.txt", LinkFileProblem::Unreadable, std::strerror(ENOENT), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.string());
        const LinkFileRead read = readLinkFile(c.path, 2u << 20);
        ASSERT_TRUE(read.failure);
        EXPECT_EQ(read.failure->problem, c.problem);
        EXPECT_EQ(linkFileFailureText(*read.failure, false), c.english);
        if (!c.german.empty()) {
            EXPECT_EQ(linkFileFailureText(*read.failure, true), c.german);
        }
        EXPECT_TRUE(read.text.empty());
    }
}

TEST_F(LinkFileTest, AStreamIsReadToItsEndOrRefusedOnceItPassesTheLimit) {
    // A writer that outlives the reader would otherwise end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    constexpr std::size_t Limit = 1u << 20;
    for (const std::size_t length : {std::size_t{100}, Limit, 2 * Limit}) {
        SCOPED_TRACE(length);
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        std::thread writer([&] {
            const std::string bytes(length, 'a');
            std::size_t written = 0;
            while (written < bytes.size()) {
                const ssize_t n = write(ends[1], bytes.data() + written, bytes.size() - written);
                if (n <= 0)
                    break; // the reader gave up: the pipe is closed
                written += static_cast<std::size_t>(n);
            }
            close(ends[1]);
        });
        const LinkFileRead read = readLinkStream(ends[0], Limit);
        close(ends[0]);
        writer.join();
        if (length <= Limit) {
            EXPECT_FALSE(read.failure);
            EXPECT_EQ(read.text.size(), length);
        } else {
            ASSERT_TRUE(read.failure);
            EXPECT_EQ(linkFileFailureText(*read.failure, false),
                      "too big (more than 1 MB; the limit is 1 MB)");
        }
    }
}

} // namespace
} // namespace bvlc
