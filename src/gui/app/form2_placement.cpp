// The window's placement under the Positions key.
#include "gui/app/form2.h"

#include "gui/ui/window_placement_qt.h"

namespace bvlc {

void TForm2::RestoreWindowPlacement() {
    bvlc::RestoreWindowPlacement(*this);
}

void TForm2::SaveWindowPlacement() {
    bvlc::SaveWindowPlacement(*this);
}

} // namespace bvlc
