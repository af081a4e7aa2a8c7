// The Check command: a run over the rows that have no final status yet.
#include "gui/app/form2.h"

#include "core/settings/registry.h"
#include "core/settings/registry_keys.h"

#include "gui/app/check_run_driver.h"
#include "gui/app/image_lists.h"

#include <QAction>

namespace bvlc {

namespace {

// "CheckTimeout" in seconds, 1 to 30; anything else gives the default of 10.
std::chrono::milliseconds CheckTimeout() {
    const std::int32_t seconds = RegReadInteger(reg::SettingsKey, "CheckTimeout");
    return std::chrono::seconds(seconds >= 1 && seconds <= 30 ? seconds : 10);
}

} // namespace

void TForm2::Check1Click() {
    if (CheckRunning)
        return;
    DoAbort = false;
    CheckRunning = true;
    Check1->setEnabled(false);
    Check1->setIcon(MenuIconImageList.Icon(menu_icon::CheckDisabled));
    UpdateEditCommands();
    TCheckOptions options;
    options.Timeout = CheckTimeout();
    checkRun_->Start(LinkList, options, ProbeServices ? ProbeServices() : DefaultProbeServices());
}

void TForm2::AbortCheckRun() {
    if (!CheckRunning)
        return;
    DoAbort = true;
    checkRun_->RequestAbort();
}

} // namespace bvlc
