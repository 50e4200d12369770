// The detail pages of an agency order, one per workflow step it reached:
// which page sits at which place, and every entry each page shows, as
// display-ready texts. The QML dialog only lays them out.
#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <optional>

#include "entity/agent_order_respond_v2_entity.h"
#include "order/order_badge.h"

namespace agent {

// One entry of a page: a title line and a text below it, with at most one
// badge at the right of the title, a copy button for an order number, and
// pictures below the text.
struct OrderEntry {
    QString title;
    QString text;
    std::optional<OrderBadge> badge;
    bool smallBadge = false;  // a small badge after free space on the title line
    bool struckThrough = false;
    QString copyNumber;  // the order number the copy button copies; none when empty
    QList<QUrl> images;
    int imageSize = 0;  // 0: each picture at its own size; else a square of this size

    QVariantMap toVariant() const;
};

// What a page's top bar offers besides its title.
// The question and result actions belong to inquiry orders.
enum class OrderSectionAction {
    None,
    AddInquiryDuration,
    AddExpressNumber,
    AddQuestion,    // "添加问题": a new question, starting empty
    WriteQuestion,  // "填写问诊问题": the question again, starting with the current one
    WriteResult,    // "填写问诊问题" of the inquiry period page: the result
};

struct OrderSection {
    QString kind;   // "basic", "registration", ..., "completion", "empty"
    QString title;  // with the position, "基本信息(1/5)"
    QList<OrderEntry> entries;
    std::optional<OrderBadge> barBadge;
    OrderSectionAction action = OrderSectionAction::None;
    QString centerText;  // the completion page's text in its middle
};

enum class AgentSectionKind {
    Basic,
    Registration,
    Remote,
    Express,
    Inquiry,
    ExpressBack,
    Completion,
    Empty
};

// The order's step; without remote service the remote page is left out, so
// from step 3 on there is one page less. A page count above kMaxOrderPages is
// cut there: every place past the completion page is an empty page anyway.
int agentPageCount(qint64 step, bool remoteSupported);
inline constexpr int kMaxOrderPages = 20;

AgentSectionKind agentSectionAt(int index, bool remoteSupported);

// The page at `index` (0-based) of `pageCount`. Pictures are addressed
// through GlobalConfig::imageUri.
OrderSection agentSection(const AgentOrderRespondV2Entity& order, int index, int pageCount,
                          bool remoteSupported);

// Pieces shared with the inquiry order's pages.
template <class Basic>
QString patientLine(const Basic& basic) {
    return basic.patientName + QLatin1Char(' ') + QString::number(basic.age) +
           QStringLiteral("岁 ") + (basic.sex == 1 ? QStringLiteral("女") : QStringLiteral("男"));
}

template <class Part>
QString feeBlock(const Part& part) {
    return QStringLiteral("收费:") + part.feeText + QStringLiteral("\n单价:") + part.price +
           QStringLiteral("\n折扣:") + QString::number(part.discount) + QLatin1Char('%');
}

template <class Part>
OrderEntry orderNumberEntry(const Part& part) {
    OrderEntry entry;
    entry.title = QStringLiteral("订单编号:") + part.orderNumber;
    entry.text = QStringLiteral("下单时间:") + part.orderDate;
    entry.copyNumber = part.orderNumber;
    return entry;
}

// The first, second and last blank-separated piece of a process date (a
// date and a time); a date without a blank gives itself as its first piece
// and no time.
QString processDay(const QString& processDate);
QString processTime(const QString& processDate);
QString processLastPiece(const QString& processDate);

}  // namespace agent
