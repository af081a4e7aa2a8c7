#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace bvlc {

// A row's text that most rows leave empty (a reason, the evidence, a file's or hoster's name):
// the room of one pointer while empty, otherwise one block on the heap with the length before the
// bytes. A value like std::string, which it converts to and from, so that it stands where a string
// stood.
class RowText {
public:
    RowText() = default;
    RowText(std::string_view text);
    RowText(const std::string& text) : RowText(std::string_view(text)) {}
    RowText(const char* text) : RowText(std::string_view(text)) {}
    RowText(const RowText& other) : RowText(other.view()) {}
    RowText(RowText&&) noexcept = default;
    RowText& operator=(const RowText& other) {
        if (this != &other)
            *this = RowText(other);
        return *this;
    }
    RowText& operator=(RowText&&) noexcept = default;
    ~RowText() = default;

    bool empty() const { return !m_block; }
    void clear() { m_block.reset(); }
    std::size_t size() const { return view().size(); }
    std::string_view view() const;
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }
    operator std::string() const { return str(); }
    RowText& operator+=(std::string_view more);

    friend std::string operator+(std::string a, const RowText& b) { return a.append(b.view()); }
    friend std::string operator+(const RowText& a, std::string_view b) { return a.str().append(b); }

    friend bool operator==(const RowText& a, const RowText& b) { return a.view() == b.view(); }
    friend bool operator==(const RowText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const RowText& a, const std::string& b) { return a.view() == b; }
    friend bool operator==(const RowText& a, const char* b) { return a.view() == b; }
    // As the text itself, for messages and test output.
    friend std::ostream& operator<<(std::ostream& out, const RowText& text);

private:
    std::unique_ptr<char[]> m_block; // the length (a std::size_t), then the bytes
};

} // namespace bvlc
