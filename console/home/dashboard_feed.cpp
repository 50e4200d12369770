/*
 * Carries list facts from whoever has read a list to whoever listens, over one signal shared by
 * the whole process. Each publishListFacts() overload works out the facts with factsOf() and
 * publishes them under its list's name. Nothing is stored, so a listener connected later does not
 * get earlier facts.
 */
#include "home/dashboard_feed.h"

#include "home/dashboard_facts.h"

namespace agent {

DashboardFeed& DashboardFeed::instance() {
    // The static is set up once, even if several threads make the first call together.
    static DashboardFeed* feed = new DashboardFeed;  // lives as long as the process
    return *feed;
}

void publishListFacts(const QList<HospitalResponseEntity>& hospitals) {
    DashboardFeed::instance().publish(SummedList::Hospitals, factsOf(hospitals));
}

void publishListFacts(const QList<AgentGoodsRespondEntity>& goods) {
    DashboardFeed::instance().publish(SummedList::Goods, factsOf(goods));
}

void publishListFacts(const QList<NoticeInfoRespondEntity>& notices) {
    DashboardFeed::instance().publish(SummedList::Notices, factsOf(notices));
}

void publishListFacts(const QList<AgentOrderRespondV2Entity>& orders) {
    DashboardFeed::instance().publish(SummedList::AgentOrders, factsOf(orders));
}

void publishListFacts(const QList<InquiryOrderRespondEntity>& orders) {
    DashboardFeed::instance().publish(SummedList::InquiryOrders, factsOf(orders));
}

void publishListFacts(const QList<ConsultOrderRespondEntity>& orders) {
    DashboardFeed::instance().publish(SummedList::ConsultOrders, factsOf(orders));
}

}  // namespace agent
