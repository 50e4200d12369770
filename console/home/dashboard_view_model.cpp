#include "home/dashboard_view_model.h"

#include <QVariantMap>

#include "entity/agent_goods_respond_entity.h"
#include "entity/consult_order_respond_entity.h"
#include "entity/hospital_response_entity.h"
#include "entity/notice_info_respond_entity.h"
#include "goods/goods_kinds.h"
#include "network/authed_http_client.h"
#include "network/loaded_lists.h"
#include "page/complete_entity.h"

namespace agent {
namespace {

// The requests whose lists the dashboard reads, as the pages send them.
struct ListKeys {
    QString hospitals, goods, notices, agentOrders, inquiryOrders, consultOrders;
};

const ListKeys& listKeys() {
    static const ListKeys keys = [] {
        const AuthedHttpClient client;
        const auto get = [&client](const char* path) {
            return LoadedLists::keyOf("GET", client.urlOf(QString::fromLatin1(path)), std::nullopt);
        };
        Json allGoods = Json::object();
        allGoods["type"] = kAllGoodsKinds;
        return ListKeys{
            get("hospital/"),
            LoadedLists::keyOf("POST", client.urlOf(QStringLiteral("goods/")), allGoods),
            get("notice/"),
            get("order/agent/"),
            get("order/inquiry/"),
            get("order/consult/")};
    }();
    return keys;
}

// The kinds of data the tiles and the waiting list sum up.
const DataKinds kSummedUp = DataKind::Hospitals | goodsKinds(kAllGoodsKinds) | DataKind::Notices |
                            DataKind::AgentOrders | DataKind::InquiryOrders |
                            DataKind::ConsultOrders;

template <class Entity>
std::optional<QList<Entity>> loaded(const QString& key) {
    const std::shared_ptr<const Json> list = LoadedLists::instance().list(key);
    if (!list) return std::nullopt;
    try {
        return readCompleteList<Entity>(std::optional<Json>(*list));
    } catch (const std::exception&) {
        return std::nullopt;  // the page that loaded it shows the failure
    }
}

template <class Entity, class Counted>
QVariantMap tile(const QString& key, const QString& label, const std::optional<QList<Entity>>& list,
                 Counted counted) {
    qsizetype count = 0;
    if (list)
        for (const Entity& entity : *list)
            if (counted(entity)) ++count;
    return {{QStringLiteral("key"), key},
            {QStringLiteral("label"), label},
            {QStringLiteral("value"), list ? QString::number(count) : QStringLiteral("—")},
            {QStringLiteral("loaded"), list.has_value()}};
}

QString waitingKey(OrderKind kind, const QString& id) {
    return QString::number(static_cast<int>(kind)) + QLatin1Char(':') + id;
}

}  // namespace

DashboardViewModel::DashboardViewModel(QObject* parent)
    : QObject(parent),
      waiting_({"key", "kind", "orderId", "patientName", "stepText", "waitsFor"}),
      freshness_(new FreshnessWatch(
          kSummedUp, [] { DataFreshness::instance().want(kSummedUp); }, this)) {
    // Lists of an earlier session are not this one's.
    LoadedLists::instance().clear();
    connect(&LoadedLists::instance(), &LoadedLists::changed, this, [this](const QString& key) {
        const ListKeys& keys = listKeys();
        for (const QString* read : {&keys.hospitals, &keys.goods, &keys.notices, &keys.agentOrders,
                                    &keys.inquiryOrders, &keys.consultOrders})
            if (*read == key) return refresh();
    });
    refresh();
}

void DashboardViewModel::setShown(bool shown) {
    if (freshness_->shown() == shown) return;
    freshness_->setShown(shown);
    emit shownChanged();
}

void DashboardViewModel::refresh() {
    const ListKeys& keys = listKeys();
    const auto hospitals = loaded<HospitalResponseEntity>(keys.hospitals);
    const auto goods = loaded<AgentGoodsRespondEntity>(keys.goods);
    const auto notices = loaded<NoticeInfoRespondEntity>(keys.notices);
    const auto agentOrders = loaded<AgentOrderRespondV2Entity>(keys.agentOrders);
    const auto inquiryOrders = loaded<InquiryOrderRespondEntity>(keys.inquiryOrders);
    const auto consultOrders = loaded<ConsultOrderRespondEntity>(keys.consultOrders);
    const auto all = [](const auto&) { return true; };
    const auto running = [](const auto& order) { return order.state == kRunningOrder; };

    tiles_ = {
        tile(QStringLiteral("hospitals"), QStringLiteral("医院"), hospitals, all),
        tile(QStringLiteral("goods"), QStringLiteral("在售服务"), goods,
             [](const AgentGoodsRespondEntity& item) { return item.enable.value(); }),
        tile(QStringLiteral("notices"), QStringLiteral("已开启的新闻"), notices,
             [](const NoticeInfoRespondEntity& notice) { return notice.enable; }),
        tile(QStringLiteral("agentOrders"), QStringLiteral("进行中的代办订单"), agentOrders,
             running),
        tile(QStringLiteral("inquiryOrders"), QStringLiteral("进行中的问诊订单"), inquiryOrders,
             running),
        tile(QStringLiteral("consultOrders"), QStringLiteral("咨询服务订单"), consultOrders, all),
    };
    waitingKnown_ = agentOrders.has_value() && inquiryOrders.has_value();

    QList<QVariantList> rows;
    for (const WaitingOrder& order :
         waitingOrders(agentOrders.value_or(QList<AgentOrderRespondV2Entity>{}),
                       inquiryOrders.value_or(QList<InquiryOrderRespondEntity>{})))
        rows.append({waitingKey(order.kind, order.id), static_cast<int>(order.kind), order.id,
                     order.patientName, QStringLiteral("第%1步").arg(order.step), order.waitsFor});
    waiting_.setRows(std::move(rows));
    emit tilesChanged();
}

void DashboardViewModel::openOrder(const QString& key) {
    const int row = waiting_.indexOf(key);
    if (row < 0) return;
    emit orderRequested(static_cast<OrderKind>(waiting_.value(row, QStringLiteral("kind")).toInt()),
                        waiting_.value(row, QStringLiteral("orderId")).toString());
}

}  // namespace agent
