// Process entry: one running copy per user; a second copy ends at once, silently.
#include "core/log/logging_setup.h"
#include "core/platform/single_instance_lock.h"
#include "gui/app/form2.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    bvlc::HoldLogEntriesUntilSetUp();
    QApplication app(argc, argv);
    const bvlc::SingleInstanceLock lock;
    if (lock.AnotherInstanceRuns())
        return 0;
    bvlc::TForm2 form;
    form.show();
    return QApplication::exec();
}
