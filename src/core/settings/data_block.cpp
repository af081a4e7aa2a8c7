#include "core/settings/data_block.h"

#include <algorithm>
#include <bit>

namespace bvlc {
namespace {

// Walks the packed layout field by field, in stored order, in either direction.
class LayoutWriter {
public:
    explicit LayoutWriter(TDataBlockBytes& bytes) : bytes_(bytes) {}

    void Put(bool value) { PutUnsigned(value ? 1u : 0u, 1); }
    void Put(double value) { PutUnsigned(std::bit_cast<std::uint64_t>(value), 8); }
    void Put(std::int32_t value) { PutUnsigned(static_cast<std::uint32_t>(value), 4); }
    void Put(std::int64_t value) { PutUnsigned(static_cast<std::uint64_t>(value), 8); }
    void Put(const TShortString& value) {
        std::copy(value.begin(), value.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset_));
        offset_ += value.size();
    }
    std::size_t offset() const { return offset_; }

private:
    void PutUnsigned(std::uint64_t value, std::size_t size) {
        for (std::size_t k = 0; k < size; ++k) {
            bytes_[offset_++] = static_cast<std::uint8_t>(value >> (8 * k));
        }
    }

    TDataBlockBytes& bytes_;
    std::size_t offset_ = 0;
};

class LayoutReader {
public:
    explicit LayoutReader(const TDataBlockBytes& bytes) : bytes_(bytes) {}

    void Get(bool& value) { value = GetUnsigned(1) != 0; }
    void Get(double& value) { value = std::bit_cast<double>(GetUnsigned(8)); }
    void Get(std::int32_t& value) {
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(GetUnsigned(4)));
    }
    void Get(std::int64_t& value) { value = static_cast<std::int64_t>(GetUnsigned(8)); }
    void Get(TShortString& value) {
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset_), value.size(), value.begin());
        offset_ += value.size();
    }
    std::size_t offset() const { return offset_; }

private:
    std::uint64_t GetUnsigned(std::size_t size) {
        std::uint64_t value = 0;
        for (std::size_t k = 0; k < size; ++k) {
            value |= static_cast<std::uint64_t>(bytes_[offset_++]) << (8 * k);
        }
        return value;
    }

    const TDataBlockBytes& bytes_;
    std::size_t offset_ = 0;
};

// The one list of fields in stored order, shared by both directions.
template <typename Block, typename Visitor> void VisitFields(Block& block, Visitor&& visit) {
    visit(block.licenceAccepted);
    visit(block.Bool2);
    visit(block.Bool3);
    visit(block.Bool4);
    visit(block.firstStartedAt);
    visit(block.pictureScheduledAt);
    visit(block.Date3);
    visit(block.Date4);
    visit(block.Value1);
    visit(block.Value2);
    visit(block.Value3);
    visit(block.Value4);
    visit(block.BigValue1);
    visit(block.BigValue2);
    visit(block.BigValue3);
    visit(block.BigValue4);
    visit(block.String1);
    visit(block.String2);
    visit(block.String3);
    visit(block.String4);
}

} // namespace

TDataBlockBytes SerializeDataBlock(const TbvLCDataBlock& block) {
    TDataBlockBytes bytes{};
    LayoutWriter writer(bytes);
    VisitFields(block, [&](const auto& field) { writer.Put(field); });
    return bytes;
}

TbvLCDataBlock DeserializeDataBlock(const TDataBlockBytes& bytes) {
    TbvLCDataBlock block;
    LayoutReader reader(bytes);
    VisitFields(block, [&](auto& field) { reader.Get(field); });
    return block;
}

} // namespace bvlc
