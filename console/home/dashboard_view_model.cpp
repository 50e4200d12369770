/*
 * Sums up six lists as tiles and shows the orders that wait for the staff. Facts arrive in take(),
 * either from the feed or from the lists loaded here through load() and finishLoad(), and
 * rebuild() then makes both tables anew from lists_. A data change only marks lists as stale;
 * refreshStale() renews them at once while the dashboard is shown, or else when it is next shown.
 * A timer refreshes the waiting times while it is shown.
 */
#include "home/dashboard_view_model.h"

#include <algorithm>

#include "goods/goods_kinds.h"
#include "home/dashboard_facts.h"
#include "home/home_pages.h"
#include "home/remote_service_flags.h"
#include "page/complete_entity.h"
#include "page/page_log.h"

namespace agent {
namespace {

// A card: the list it counts, how it is named, the kinds of data it sums
// up, and the page (and tab) it opens. `ownLoad`: the dashboard loads the
// list itself, since no page loads it as the home page opens.
struct Card {
    SummedList list;
    const char* key;
    QString label;
    DataKinds kinds;
    int destination;
    int tab;
    bool ownLoad;
};

// The tiles appear in this order. The array is built once and stays, so the pointers from cardOf()
// remain valid.
const std::array<Card, kSummedListCount>& cards() {
    static const std::array<Card, kSummedListCount> all{{
        {SummedList::Hospitals, "hospitals", QStringLiteral("医院"), DataKind::Hospitals,
         kHospitalsDestination, -1, false},
        {SummedList::Goods, "goods", QStringLiteral("在售服务"), goodsKinds(kAllGoodsKinds),
         kGoodsDestination, kAllGoodsKinds, false},
        {SummedList::Notices, "notices", QStringLiteral("已开启的新闻"), DataKind::Notices,
         kNoticesDestination, -1, false},
        {SummedList::AgentOrders, "agentOrders", QStringLiteral("进行中的代办订单"),
         DataKind::AgentOrders, kOrdersDestination, static_cast<int>(OrderKind::Agent), false},
        {SummedList::InquiryOrders, "inquiryOrders", QStringLiteral("进行中的问诊订单"),
         DataKind::InquiryOrders, kOrdersDestination, static_cast<int>(OrderKind::Inquiry), true},
        {SummedList::ConsultOrders, "consultOrders", QStringLiteral("咨询服务订单"),
         DataKind::ConsultOrders, kOrdersDestination, static_cast<int>(OrderKind::Consult), true},
    }};
    return all;
}

const Card* cardOf(const QString& key) {
    for (const Card& card : cards())
        if (QLatin1String(card.key) == key) return &card;
    return nullptr;
}

// An agency order and an inquiry order may have the same id, so the kind goes in front: inquiry
// order 42 becomes "1:42".
QString waitingKey(OrderKind kind, const QString& id) {
    return QString::number(static_cast<int>(kind)) + QLatin1Char(':') + id;
}

// Every kind but Agent gets the inquiry text, which is enough because only those two lists supply
// waiting orders.
QString orderKindText(OrderKind kind) {
    return kind == OrderKind::Agent ? QStringLiteral("代办订单") : QStringLiteral("问诊订单");
}

// The longest waiting first; orders without a time last, in list order.
bool waitedLonger(const WaitingOrder& a, const WaitingOrder& b) {
    // If neither order has a time the answer is false both ways, so they count as equal and the
    // stable sort keeps their list order.
    if (!b.since.isValid()) return a.since.isValid();
    return a.since.isValid() && a.since < b.since;
}

}  // namespace

DashboardViewModel::DashboardViewModel(QObject* parent, std::function<QDateTime()> now)
    : QObject(parent),
      now_(std::move(now)),
      tiles_({"key", "label", "value", "known", "note", "accessibleName"}),
      waiting_({"key", "kind", "orderId", "patientName", "title", "subtitle"}) {
    // A minute is the smallest unit the waiting texts show. The timer starts in setShown(), not
    // here.
    waitedTimes_.setInterval(60'000);
    connect(&waitedTimes_, &QTimer::timeout, this, &DashboardViewModel::rebuild);
    connect(&DashboardFeed::instance(), &DashboardFeed::published, this, &DashboardViewModel::take);
    connect(&DataFreshness::instance(), &DataFreshness::changed, this,
            [this](DataKinds kinds, const QObject*) { markChanged(kinds); });
    for (const Card& card : cards())
        if (card.ownLoad) load(card.list);
    // Fills the tiles before any answer is in, with notes that tell which lists are loading and
    // which have not been loaded by their page.
    rebuild();
}

bool DashboardViewModel::waitingKnown() const {
    return summed(SummedList::AgentOrders).facts && summed(SummedList::InquiryOrders).facts;
}

QString DashboardViewModel::waitingTitle() const {
    QString title = QStringLiteral("待处理的订单");
    // With only one of the two order lists in, the number would be too low, so the title leaves it
    // out.
    if (waitingKnown()) title += QStringLiteral("（%1）").arg(waiting_.count());
    return title;
}

QString DashboardViewModel::waitingEmptyText() const {
    if (waitingKnown()) return QStringLiteral("暂无待处理的订单");
    for (SummedList list : {SummedList::AgentOrders, SummedList::InquiryOrders})
        if (!summed(list).failure.isEmpty()) return QStringLiteral("订单列表加载失败");
    return QStringLiteral("订单列表加载后显示");
}

bool DashboardViewModel::retryOffered() const {
    // A list being loaded again keeps its old failure text until an answer arrives, so loading is
    // checked as well.
    return std::any_of(lists_.begin(), lists_.end(),
                       [](const Summed& list) { return !list.loading && !list.failure.isEmpty(); });
}

void DashboardViewModel::setShown(bool shown) {
    if (shown_ == shown) return;
    shown_ = shown;
    if (shown_) {
        refreshStale();
        rebuild();  // the waiting times have grown meanwhile
        waitedTimes_.start();
    } else {
        waitedTimes_.stop();
    }
    emit shownChanged();
}

void DashboardViewModel::openTile(const QString& key) {
    if (const Card* card = cardOf(key)) emit pageRequested(card->destination, card->tab);
}

void DashboardViewModel::openOrder(const QString& key) {
    // The row may have gone in a rebuild since the key was read; then nothing opens.
    const int row = waiting_.indexOf(key);
    if (row < 0) return;
    emit orderRequested(static_cast<OrderKind>(waiting_.value(row, QStringLiteral("kind")).toInt()),
                        waiting_.value(row, QStringLiteral("orderId")).toString());
}

void DashboardViewModel::remoteServiceAnswered() {
    // The stored facts hold the entries for both cases, so a changed flag needs only a new
    // filtering and no request.
    rebuild();
}

void DashboardViewModel::reload() {
    for (const Card& card : cards())
        if (card.ownLoad) load(card.list);
}

void DashboardViewModel::load(SummedList list) {
    Summed& state = summed(list);
    // Each request takes the next number, by which finishLoad() tells the newest answer from older
    // ones.
    const int request = ++state.latest;
    state.loading = true;
    // Cleared as the request goes out, so refreshStale() does not send another for the same
    // change.
    state.stale = false;
    // Whatever is not the inquiry list is loaded as consultation orders. A further card with
    // ownLoad needs its own case here and in finishLoad().
    state.request =
        list == SummedList::InquiryOrders ? client_.inquiryOrder() : client_.consultOrder();
    state.request.handle(
        this, [this, list, request](const Resp& resp) { finishLoad(list, request, &resp); },
        [this, list, request](const QString& error) {
            qCCritical(lcPage).noquote() << "the dashboard's list failed:" << error;
            finishLoad(list, request, nullptr);
        });
}

void DashboardViewModel::finishLoad(SummedList list, int request, const Resp* resp) {
    Summed& state = summed(list);
    // If request 2 starts before request 1 is answered, the answer to 1 is dropped here and
    // loading stays true until 2 is done.
    if (request != state.latest) return;  // a newer request is on its way
    state.loading = false;
    if (resp && resp->success) {
        // Reading the records can throw. The failure is then handled below like a refused request,
        // so the list does not stay in its loading state.
        try {
            take(list, list == SummedList::InquiryOrders
                           ? factsOf(readCompleteList<InquiryOrderRespondEntity>(resp->result))
                           : factsOf(readCompleteList<ConsultOrderRespondEntity>(resp->result)));
            return;
        } catch (const std::exception& unreadable) {
            qCCritical(lcPage) << "the dashboard's list is unreadable:" << unreadable.what();
        }
    }
    // The back end's own message is used only for a refusal that has one. A failed request, an
    // empty message and unreadable records all get the general busy text. Earlier facts are kept,
    // so the tile still shows its last count.
    state.failure =
        resp && !resp->success && !resp->message.isEmpty() ? resp->message : Resp::busy().message;
    rebuild();
}

void DashboardViewModel::take(SummedList list, const ListFacts& facts) {
    Summed& state = summed(list);
    // New facts replace the old ones whole and end both the stale mark and an earlier failure,
    // whether they come from a page or from a load made here.
    state.facts = facts;
    state.stale = false;
    state.failure.clear();
    rebuild();
}

void DashboardViewModel::markChanged(DataKinds kinds) {
    bool any = false;
    for (const Card& card : cards())
        if (kinds & card.kinds) {
            summed(card.list).stale = true;
            any = true;
        }
    // While hidden, the marks just stay until setShown(true) acts on them, which saves requests
    // for a dashboard nobody sees.
    if (any && shown_) refreshStale();
}

// What changed since: its own lists it loads again; the others it asks
// their pages for, which tell it their new facts.
void DashboardViewModel::refreshStale() {
    DataKinds wanted;
    for (const Card& card : cards()) {
        Summed& state = summed(card.list);
        if (!state.stale) continue;
        // load() clears the stale mark itself. For the other lists it stays until take() receives
        // new facts, so they are asked for again at the next refresh.
        if (card.ownLoad)
            load(card.list);
        else
            wanted |= card.kinds;
    }
    DataFreshness::instance().want(wanted);
}

void DashboardViewModel::rebuild() {
    QList<QVariantList> tiles;
    for (const Card& card : cards()) {
        const Summed& state = summed(card.list);
        QString note;
        // A note appears only while there are no facts. After a failed reload the tile goes on
        // showing the older count without one.
        if (!state.facts) {
            if (!state.failure.isEmpty())
                note = QStringLiteral("加载失败：") + state.failure;
            else if (card.ownLoad)
                note = QStringLiteral("正在加载");
            else
                note = QStringLiteral("该页面的列表尚未加载");
        }
        const QString value =
            state.facts ? QString::number(state.facts->counted) : QStringLiteral("—");
        tiles.append({QString::fromLatin1(card.key), card.label, value, state.facts.has_value(),
                      note, card.label + QLatin1Char(' ') + value});
    }
    tiles_.setRows(std::move(tiles));

    QList<WaitingOrder> orders;
    const auto shows = [](const WaitingOrder& order) {
        if (!order.onlyIfRemoteService) return true;
        const bool remote =
            order.kind == OrderKind::Agent ? agentRemoteSupported() : inquiryRemoteSupported();
        // An entry flagged false is shown only while its kind of order has no remote service, one
        // flagged true only while it has.
        return *order.onlyIfRemoteService == remote;
    };
    // Agency orders are added first, so of two orders with equal times the agency order comes
    // first after the stable sort.
    for (SummedList list : {SummedList::AgentOrders, SummedList::InquiryOrders})
        if (const std::optional<ListFacts>& facts = summed(list).facts)
            for (const WaitingOrder& order : facts->waiting)
                if (shows(order)) orders.append(order);
    std::stable_sort(orders.begin(), orders.end(), &waitedLonger);
    // Read once, so that all rows are measured against the same moment.
    const QDateTime now = now_();
    QList<QVariantList> rows;
    rows.reserve(orders.size());
    for (const WaitingOrder& order : orders)
        rows.append({waitingKey(order.kind, order.id), static_cast<int>(order.kind), order.id,
                     order.patientName,
                     order.patientName + QLatin1Char(' ') + order.account +
                         QStringLiteral("  ·  ") + order.waitsFor,
                     orderKindText(order.kind) +
                         QStringLiteral("  ·  第%1步  ·  ").arg(order.step) +
                         waitedText(order.since, now)});
    waiting_.setRows(std::move(rows));
    // Sent after both tables have their new rows, so a listener that reads waitingTitle() gets the
    // count of the new list.
    emit tilesChanged();
}

}  // namespace agent
