#include "support/expected_rows.h"

#include <gtest/gtest.h>

namespace bvlc::test {

void expectRows(const std::vector<LinkItem>& rows, const std::vector<ExpectedRow>& expected,
                std::optional<std::string> hoster) {
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].link);
        EXPECT_EQ(linkVerdict(rows[i]), expected[i].verdict) << rows[i].evidence;
        EXPECT_EQ(rows[i].reason, expected[i].reason);
        EXPECT_EQ(rows[i].fileName, expected[i].fileName);
        EXPECT_EQ(rows[i].fileSize, expected[i].fileSize);
        EXPECT_NE(rows[i].evidence.str().find(expected[i].evidencePart), std::string::npos)
            << rows[i].evidence;
        if (hoster) {
            EXPECT_EQ(rows[i].hoster, *hoster);
        }
    }
}

} // namespace bvlc::test
