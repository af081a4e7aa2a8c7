#pragma once
namespace bvlc {
class TForm2;
class TCheckRunDriver {
public:
    explicit TCheckRunDriver(TForm2&) {}
};
} // namespace bvlc
