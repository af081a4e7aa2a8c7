#include "core/check/verdict/status_meaning.h"
#include "core/results/packed_rows.h"
#include "results_rows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace bvlc {
namespace {

using namespace std::string_literals;

std::vector<StoreColumns> readAll(const PackedRows& rows) {
    std::vector<StoreColumns> read;
    for (PackedRows::Reader reader(rows); auto row = reader.next();)
        read.push_back(*row);
    return read;
}

std::vector<std::int64_t> positionsOf(const PackedRows& rows) {
    std::vector<std::int64_t> positions;
    for (const StoreColumns& row : readAll(rows))
        positions.push_back(std::get<0>(row));
    return positions;
}

// Rows whose columns take every form the packing knows: texts empty, long and with any byte,
// times present and absent, a previous verdict or none.
std::vector<LinkItem> variedRows() {
    std::vector<LinkItem> rows = test::manyRows(6);
    rows[1] = test::decidedRow(200, LinkVerdict::Dead, "deleted", "rule gone: \"File not found\"");
    rows[1].fileName = "Disc\0 1 – ünïcode.rar"s; // a NUL inside
    rows[1].hoster = "files.example";
    rows[2].link = std::string(std::size_t{1} << 20, 'x'); // a MiB-long link
    rows[3].history.addedAt = StoreTime(std::chrono::seconds(1'700'000'000));
    rows[3].history.checkedAt = StoreTime(std::chrono::seconds(-5)); // before 1970, from a hand-edited store
    rows[3].history.previousVerdict = StatusMeaning::TimedOut;
    rows[3].history.verdictChangedAt = StoreTime(std::chrono::seconds(1'800'000'000));
    rows[4].history.lastOkAt = StoreTime(std::chrono::seconds(1'790'000'000));
    return rows;
}

TEST(PackedRowsTest, ReadsBackEveryColumnOfEveryRowInOrder) {
    const std::vector<LinkItem> items = variedRows();
    PackedRows packed;
    for (std::size_t i = 0; i < items.size(); ++i)
        packed.append(static_cast<std::int64_t>(i) * 1000 - 1, items[i]);
    EXPECT_EQ(packed.rowCount(), items.size());

    const std::vector<StoreColumns> read = readAll(packed);
    ASSERT_EQ(read.size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(read[i], storeColumnsOf(static_cast<std::int64_t>(i) * 1000 - 1, items[i])) << "row " << i;
}

TEST(PackedRowsTest, ClearingEmptiesButKeepsTheBufferAndRowsAppendAfterOthers) {
    const std::vector<LinkItem> items = variedRows();
    PackedRows first;
    first.append(1, items[0]);
    PackedRows second;
    second.append(2, items[1]);
    second.append(3, items[3]);
    first.appendAll(second);
    EXPECT_EQ(first.rowCount(), 3U);
    EXPECT_EQ(positionsOf(first), (std::vector<std::int64_t>{1, 2, 3}));

    const std::size_t capacity = first.capacityInBytes();
    first.clear();
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(readAll(first).empty());
    EXPECT_EQ(first.capacityInBytes(), capacity);
}

TEST(PackedRowsTest, KeepingTheNewestOfEachLinkKeepsTheirOrder) {
    const std::vector<LinkItem> items = test::manyRows(3);
    PackedRows packed;
    packed.append(1, items[0]);
    packed.append(2, items[1]);
    packed.append(3, items[0]);
    packed.append(4, items[2]);
    packed.append(5, items[1]);
    packed.keepNewestOfEachLink();
    EXPECT_EQ(packed.rowCount(), 3U);
    EXPECT_EQ(positionsOf(packed), (std::vector<std::int64_t>{3, 4, 5}));
    EXPECT_EQ(linkColumn(readAll(packed)[0]), items[0].link);
}

} // namespace
} // namespace bvlc
