#include "core/settings/data_block.h"

#include <algorithm>
#include <bit>

namespace bvlc {
namespace {

// Walks the packed layout field by field, in stored order, in either direction.
class LayoutWriter {
public:
    explicit LayoutWriter(DataBlockBytes& bytes) : m_bytes(bytes) {}

    void put(bool value) { putUnsigned(value ? 1u : 0u, 1); }
    void put(double value) { putUnsigned(std::bit_cast<std::uint64_t>(value), 8); }
    void put(std::int32_t value) { putUnsigned(static_cast<std::uint32_t>(value), 4); }
    void put(std::int64_t value) { putUnsigned(static_cast<std::uint64_t>(value), 8); }
    void put(const ShortString& value) {
        std::copy(value.begin(), value.end(), m_bytes.begin() + static_cast<std::ptrdiff_t>(m_offset));
        m_offset += value.size();
    }
    std::size_t offset() const { return m_offset; }

private:
    void putUnsigned(std::uint64_t value, std::size_t size) {
        for (std::size_t k = 0; k < size; ++k) {
            m_bytes[m_offset++] = static_cast<std::uint8_t>(value >> (8 * k));
        }
    }

    DataBlockBytes& m_bytes;
    std::size_t m_offset = 0;
};

class LayoutReader {
public:
    explicit LayoutReader(const DataBlockBytes& bytes) : m_bytes(bytes) {}

    void get(bool& value) { value = getUnsigned(1) != 0; }
    void get(double& value) { value = std::bit_cast<double>(getUnsigned(8)); }
    void get(std::int32_t& value) {
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(getUnsigned(4)));
    }
    void get(std::int64_t& value) { value = static_cast<std::int64_t>(getUnsigned(8)); }
    void get(ShortString& value) {
        std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_offset), value.size(), value.begin());
        m_offset += value.size();
    }
    std::size_t offset() const { return m_offset; }

private:
    std::uint64_t getUnsigned(std::size_t size) {
        std::uint64_t value = 0;
        for (std::size_t k = 0; k < size; ++k) {
            value |= static_cast<std::uint64_t>(m_bytes[m_offset++]) << (8 * k);
        }
        return value;
    }

    const DataBlockBytes& m_bytes;
    std::size_t m_offset = 0;
};

// The one list of fields in stored order, shared by both directions.
template <typename Block, typename Visitor> void visitFields(Block& block, Visitor&& visit) {
    visit(block.licenceAccepted);
    visit(block.bool2);
    visit(block.bool3);
    visit(block.bool4);
    visit(block.firstStartedAt);
    visit(block.pictureScheduledAt);
    visit(block.date3);
    visit(block.date4);
    visit(block.value1);
    visit(block.value2);
    visit(block.value3);
    visit(block.value4);
    visit(block.bigValue1);
    visit(block.bigValue2);
    visit(block.bigValue3);
    visit(block.bigValue4);
    visit(block.string1);
    visit(block.string2);
    visit(block.string3);
    visit(block.string4);
}

} // namespace

DataBlockBytes serializeDataBlock(const DataBlock& block) {
    DataBlockBytes bytes{};
    LayoutWriter writer(bytes);
    visitFields(block, [&](const auto& field) { writer.put(field); });
    return bytes;
}

DataBlock deserializeDataBlock(const DataBlockBytes& bytes) {
    DataBlock block;
    LayoutReader reader(bytes);
    visitFields(block, [&](auto& field) { reader.get(field); });
    return block;
}

} // namespace bvlc
