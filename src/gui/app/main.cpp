// Process entry: one running copy per user; a second copy ends at once, silently.
#include "gui/app/form2.h"
#include "gui/app/single_instance.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const auto lock = bvlc::AcquireSingleInstance();
    if (!lock)
        return 0;
    bvlc::TForm2 form;
    form.show();
    return QApplication::exec();
}
