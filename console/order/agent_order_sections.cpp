/*
 * Builds one page of an agency order's details as a list of entries plus at most one action for
 * its top bar. agentPageCount turns the order's step into a number of pages, agentSectionAt maps
 * an index to a page kind, and agentSection fills that page through one of six builders; no state
 * is kept between calls. The same remoteSupported value has to go into all three, because it moves
 * the pages after registration by one place. Each builder needs the basic order block, so
 * agentSection checks for it once before calling them.
 */
#include "order/agent_order_sections.h"

#include <QVariantList>
#include <algorithm>

#include "global_config.h"
#include "order/order_section_builders.h"

namespace agent {
namespace {

using namespace badge_color;
using namespace order_pages;

// Hospital, day and time go to basicEntries as one text of several lines. A process date without a
// blank leaves the time line with its label only, since processTime then returns an empty string.
void basicSection(OrderSection& section, const AgentOrderRespondV2Entity& order,
                  const AgentOrderRespondV2BasicOrderInfo& basic) {
    basicEntries(section, basic, QStringLiteral("代办"), paymentValue(order.basicPaymentState),
                 hospitalLine(basic) + QStringLiteral("\n就诊日期:") +
                     processDay(basic.processDate) + QStringLiteral("\n就诊时间:") +
                     processTime(basic.processDate));
}

void registrationSection(OrderSection& section, const AgentOrderRespondV2Entity& order,
                         const AgentOrderRespondV2BasicOrderInfo& basic) {
    registrationEntries(section, basic, order.registrationOrderInfo,
                        order.appendRegisteredOrderInfo,
                        paymentValue(order.registrationPaymentState));
}

// Reached only when remoteSupported is true, because the table without remote service has no place
// for this page.
void remoteSection(OrderSection& section, const AgentOrderRespondV2Entity& order,
                   const AgentOrderRespondV2BasicOrderInfo& basic) {
    remoteEntries(section, basic, order.remoteServiceOrderInfo,
                  paymentValue(order.remoteServicePaymentState));
}

// Shows the patient, whether documents come by post, and their pictures. Without the resources
// block the page ends after a notice and the action stays None, so no duration can be added from
// it.
void expressSection(OrderSection& section, const AgentOrderRespondV2Entity& order,
                    const AgentOrderRespondV2BasicOrderInfo& basic) {
    section.entries.append(entry(QStringLiteral("就诊人信息"), patientLine(basic)));
    if (!order.resources) {
        section.entries.append(missingPart(QStringLiteral("患者资料")));
        return;
    }
    const AgentOrderRespondV2Resources& resources = *order.resources;
    // The duration can be added only at step 4 and once no parcel number is awaited: either
    // nothing is posted or the number is there. At step 4 with sendByPost set and an empty
    // expressNumber, the page says it waits for the number and offers no action.
    if (order.step == 4 && (!resources.sendByPost || !resources.expressNumber.isEmpty()))
        section.action = OrderSectionAction::AddInquiryDuration;
    QString post;
    if (!resources.sendByPost)
        post = QStringLiteral("否");
    else if (!resources.expressNumber.isEmpty())
        post = QStringLiteral("是 (快递单号：") + resources.expressNumber + QLatin1Char(')');
    else
        post = QStringLiteral("是 (等待添加单号)");
    section.entries.append(entry(QStringLiteral("是否邮寄资料"), post + QLatin1Char(' ')));
    // The pictures entry is appended even when pictureUrls returns nothing, so its title still
    // shows on an order without pictures.
    OrderEntry documents = entry(QStringLiteral("患者提交资料"), {});
    documents.images = pictureUrls(resources.resources);
    section.entries.append(documents);
}

void inquirySection(OrderSection& section, const AgentOrderRespondV2Entity& order,
                    const AgentOrderRespondV2BasicOrderInfo& basic) {
    inquiryPeriodEntries(section, basic, order.duration, paymentValue(order.inquiryPaymentState));
}

// Only a trackBack value of 1 means the documents go back to the patient; any other value ends the
// page after the line saying so, without the delivery address.
void expressBackSection(OrderSection& section, const AgentOrderRespondV2Entity& order,
                        const AgentOrderRespondV2BasicOrderInfo& basic) {
    section.entries.append(entry(QStringLiteral("就诊人信息"), patientLine(basic)));
    if (!order.trackBack) {
        section.entries.append(missingPart(QStringLiteral("邮寄信息")));
        return;
    }
    const AgentOrderRespondV2TrackBack& back = *order.trackBack;
    const bool returned = back.trackBack == 1;
    // The action and the entry with the sent parcel's number exclude each other: an empty
    // expressNumber offers the action, a filled one adds the entry below. Unlike the express page,
    // this one does not look at the order's step.
    if (returned && back.expressNumber.isEmpty())
        section.action = OrderSectionAction::AddExpressNumber;
    section.entries.append(entry(QStringLiteral("是否需寄回"),
                                 returned ? QStringLiteral("需寄回") : QStringLiteral("不需寄回")));
    if (!returned) return;
    section.entries.append(entry(QStringLiteral("收件信息"),
                                 QStringLiteral("收件人:") + back.deliveryName +
                                     QStringLiteral("\n联系电话:") + back.deliveryPhone +
                                     QStringLiteral("\n收件地址:") + back.deliveryAddress));
    if (!back.expressNumber.isEmpty())
        section.entries.append(
            entry(QStringLiteral("已寄出"), QStringLiteral("快递单号:") + back.expressNumber));
}

}  // namespace

namespace order_pages {

// The index counts from 0 and the shown place from 1, so index 2 of 5 pages gives "(3/5)" after
// the name.
QString positioned(const QString& name, int index, int pageCount) {
    return name + QLatin1Char('(') + QString::number(index + 1) + QLatin1Char('/') +
           QString::number(pageCount) + QLatin1Char(')');
}

// Empty names are skipped, so the result can be shorter than the input and positions in the two
// lists need not match.
QList<QUrl> pictureUrls(const QList<QString>& names) {
    QList<QUrl> urls;
    for (const QString& name : names)
        if (!name.isEmpty()) urls.append(QUrl(GlobalConfig::imageUri(name)));
    return urls;
}

OrderEntry entry(QString title, QString text) {
    OrderEntry e;
    e.title = std::move(title);
    e.text = std::move(text);
    return e;
}

// Takes the place of content the order lacks, so the page shows a reason instead of staying blank.
// The name of the part goes into both the title and the text.
OrderEntry missingPart(const QString& what) {
    return entry(QStringLiteral("暂无") + what,
                 QStringLiteral("订单中没有") + what + QStringLiteral("，无法显示本页内容"));
}

}  // namespace order_pages

// Each key is present whatever the entry holds: without a badge, badgeText and badgeColor are
// empty strings, so a reader has to test for an empty text and not for a missing key.
QVariantMap OrderEntry::toVariant() const {
    QVariantList pictures;
    for (const QUrl& url : images) pictures.append(url);
    return {{"title", title},
            {"text", text},
            {"badgeText", badge ? badge->text : QString()},
            {"badgeColor", badge ? badge->color : QString()},
            {"smallBadge", smallBadge},
            {"struckThrough", struckThrough},
            {"copyNumber", copyNumber},
            {"images", pictures},
            {"imageSize", imageSize}};
}

QString processDay(const QString& processDate) {
    return processDate.section(QLatin1Char(' '), 0, 0);
}

// The test for a blank is needed because section with -1 returns the whole string when there is no
// separator, which would show the day as a time.
QString processLastPiece(const QString& processDate) {
    return processDate.contains(QLatin1Char(' ')) ? processDate.section(QLatin1Char(' '), -1)
                                                  : QString();
}

// Differs from processLastPiece only when there are more than two pieces: "a b c" gives "b" here
// and "c" there.
QString processTime(const QString& processDate) {
    return processDate.section(QLatin1Char(' '), 1, 1);
}

// Without remote service step 5 gives 4 pages, while step 2 still gives 2 because the remote page
// would come third. A negative step gives 0. The count stays 64-bit until it is clamped, so a huge
// step cannot wrap in the cast to int.
int agentPageCount(qint64 step, bool remoteSupported) {
    const qint64 count = (!remoteSupported && step > 2) ? step - 1 : step;
    return static_cast<int>(std::clamp<qint64>(count, 0, kMaxOrderPages));
}

AgentSectionKind agentSectionAt(int index, bool remoteSupported) {
    static constexpr AgentSectionKind withRemote[] = {
        AgentSectionKind::Basic,     AgentSectionKind::Registration, AgentSectionKind::Remote,
        AgentSectionKind::Express,   AgentSectionKind::Inquiry,      AgentSectionKind::ExpressBack,
        AgentSectionKind::Completion};
    // Completion stands twice at the end so that both tables have seven places and one bounds
    // check serves both. Index 3 is Inquiry here but Express in the table above.
    static constexpr AgentSectionKind withoutRemote[] = {
        AgentSectionKind::Basic,     AgentSectionKind::Registration, AgentSectionKind::Express,
        AgentSectionKind::Inquiry,   AgentSectionKind::ExpressBack,  AgentSectionKind::Completion,
        AgentSectionKind::Completion};
    if (index < 0 || index > 6) return AgentSectionKind::Empty;
    return remoteSupported ? withRemote[index] : withoutRemote[index];
}

OrderSection agentSection(const AgentOrderRespondV2Entity& order, int index, int pageCount,
                          bool remoteSupported) {
    OrderSection section;
    const AgentSectionKind kind = agentSectionAt(index, remoteSupported);
    if (kind == AgentSectionKind::Empty) {
        section.kind = QStringLiteral("empty");
        return section;
    }
    // Returns before the basic order block is looked at, so a finished order shows this page even
    // when that block is absent. The title carries no position.
    if (kind == AgentSectionKind::Completion) {
        section.kind = QStringLiteral("completion");
        section.title = QStringLiteral("订单已完成");
        section.centerText = QStringLiteral("订单已完成");
        return section;
    }
    // Ties a kind's name, title and builder together, so that the switch below is the one place to
    // extend for a new page. The six builders share this signature even where one needs little of
    // the order.
    struct Named {
        const char* kind;
        QString name;
        void (*build)(OrderSection&, const AgentOrderRespondV2Entity&,
                      const AgentOrderRespondV2BasicOrderInfo&);
    };
    const Named named = [&]() -> Named {
        switch (kind) {
            case AgentSectionKind::Basic:
                return {"basic", QStringLiteral("基本信息"), basicSection};
            case AgentSectionKind::Registration:
                return {"registration", QStringLiteral("挂号信息"), registrationSection};
            case AgentSectionKind::Remote:
                return {"remote", QStringLiteral("远程服务"), remoteSection};
            case AgentSectionKind::Express:
                return {"express", QStringLiteral("患者资料"), expressSection};
            case AgentSectionKind::Inquiry:
                return {"inquiry", QStringLiteral("问诊时长"), inquirySection};
            // Stands for ExpressBack alone, as Empty and Completion have returned above. A new
            // kind without its own case would silently become this page.
            default:
                return {"expressBack", QStringLiteral("邮寄信息"), expressBackSection};
        }
    }();
    section.kind = QString::fromLatin1(named.kind);
    // The basic page always says it is the first.
    section.title = positioned(named.name, kind == AgentSectionKind::Basic ? 0 : index, pageCount);
    // Kind and title are already set here, so the page keeps its name and place and only its
    // entries are replaced by the notice.
    if (!order.basicOrderInfo) {
        section.entries.append(missingPart(QStringLiteral("基本订单信息")));
        return section;
    }
    named.build(section, order, *order.basicOrderInfo);
    return section;
}

}  // namespace agent
