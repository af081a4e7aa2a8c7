// The Check command: a run over the rows that have no final status yet.
#include "gui/app/form2.h"

namespace bvlc {

void TForm2::Check1Click() {}

void TForm2::AbortCheckRun() {}

} // namespace bvlc
