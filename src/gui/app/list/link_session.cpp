#include "gui/app/list/link_session.h"

#include "gui/app/list/check_controller.h"
#include "gui/app/list/link_list_model.h"
#include "gui/app/list/results_keeper.h"

namespace bvlc {

LinkSession::LinkSession(QObject* parent)
    : QObject(parent), m_links(new LinkListModel(this)), m_checker(new CheckController(*m_links, this)),
      // A run holds row numbers: the whole list is not replaced under it.
      m_keeper(new ResultsKeeper(
          *m_links, [checker = m_checker] { return checker->isRunning(); }, this)) {
    setObjectName(QStringLiteral("linkSession"));
    connect(m_checker, &CheckController::resultStored, m_keeper, &ResultsKeeper::keepRow);
}

// Children go in the order they were made, which would take the list first: the two that work on
// it go before it.
LinkSession::~LinkSession() {
    delete m_keeper;
    endChecking();
}

void LinkSession::endChecking() {
    delete m_checker;
    m_checker = nullptr;
}

} // namespace bvlc
