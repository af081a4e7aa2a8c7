// The drop zone's corner marks: set up once, then shrunk towards their resting box after each show.
#include "gui/app/form2.h"

#include "gui/app/drop_zone.h"
#include "gui/app/link_status_bar.h"
#include "gui/ui/corner_obj.h"

#include <QPalette>

namespace bvlc {

CornerPoint TForm2::ClientSize() const {
    return {DropZone->width(), DropZone->height() + StatusBar1->height()};
}

void TForm2::SetUpCorners() {
    CornerObj = std::make_unique<TCornerObj>();
    CornerObj->CornerLT = CornerLT;
    CornerObj->CornerRT = CornerRT;
    CornerObj->CornerRB = CornerRB;
    CornerObj->CornerLB = CornerLB;
    CornerObj->SetSize(ClientSize());
    CornerObj->SetColor(palette().color(QPalette::Disabled, QPalette::WindowText));
    CornerObj->SetOpacity(180);
    CornerObj->SetVisible(true);
}

void TForm2::CornerStartTimerTimer() {
    if (!CornerObj || !CornerObj->Shrink())
        CornerStartTimer.stop();
}

} // namespace bvlc
