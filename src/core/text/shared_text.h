#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace bvlc {

// Text that many rows hold alike, such as the file or page their links were read from: stored once
// and shared, never changed in place. Compares by its text; empty holds nothing. It converts to
// and from strings, so that it stands where a string stood.
class SharedText {
public:
    SharedText() = default;
    SharedText(std::string_view text)
        : m_text(text.empty() ? nullptr : std::make_shared<const std::string>(text)) {}
    SharedText(const std::string& text) : SharedText(std::string_view(text)) {}
    SharedText(const char* text) : SharedText(std::string_view(text)) {}

    bool empty() const { return !m_text; }
    const std::string& str() const { return m_text ? *m_text : emptyText(); }
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }

    friend bool operator==(const SharedText& a, const SharedText& b) {
        return a.m_text == b.m_text || a.str() == b.str();
    }
    friend bool operator==(const SharedText& a, std::string_view b) { return a.str() == b; }
    friend bool operator==(const SharedText& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const SharedText& a, const char* b) { return a.str() == b; }

private:
    static const std::string& emptyText() {
        static const std::string Nothing;
        return Nothing;
    }
    std::shared_ptr<const std::string> m_text;
};

} // namespace bvlc
