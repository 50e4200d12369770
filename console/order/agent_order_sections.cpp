#include "order/agent_order_sections.h"

#include <QVariantList>
#include <algorithm>

#include "global_config.h"

namespace agent {
namespace {

using namespace badge_color;

QString positioned(const QString& name, int index, int pageCount) {
    return name + QLatin1Char('(') + QString::number(index + 1) + QLatin1Char('/') +
           QString::number(pageCount) + QLatin1Char(')');
}

// The addresses of the stored pictures; an empty name is no picture.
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

// What a page shows instead of its entries when the order lacks a part the
// page is made from: a readable line rather than a failure.
OrderEntry missingPart(const QString& what) {
    return entry(QStringLiteral("暂无") + what, QStringLiteral("订单中没有") + what + QStringLiteral("，无法显示本页内容"));
}

QString hospitalLine(const AgentOrderRespondV2BasicOrderInfo& basic) {
    return QStringLiteral("就诊医院:") + basic.hospitalName + QLatin1Char('(') + basic.hospitalArea +
           QLatin1Char(')');
}

void basicSection(OrderSection& section, const AgentOrderRespondV2Entity& order,
                  const AgentOrderRespondV2BasicOrderInfo& basic) {
    const QString service = QStringLiteral("代办");
    OrderEntry patient = entry(QStringLiteral("就诊人信息"), patientLine(basic));
    patient.badge = OrderBadge{service + QStringLiteral("服务") +
                                   paymentSuffix(paymentValue(order.basicPaymentState)),
                               kPurple};
    section.entries.append(patient);
    section.entries.append(entry(QStringLiteral("预约办理信息"),
                                 QStringLiteral("预约办理区域:") + basic.hospitalName + QLatin1Char(' ') +
                                     basic.hospitalArea + QStringLiteral("\n预约办理时段:") +
                                     basic.processDate));
    if (!basic.processDate.isEmpty())
        section.entries.append(entry(service + QStringLiteral("信息"),
                                     hospitalLine(basic) + QStringLiteral("\n就诊日期:") +
                                         processDay(basic.processDate) +
                                         QStringLiteral("\n就诊时间:") +
                                         processTime(basic.processDate)));
    section.entries.append(entry(QStringLiteral("确诊疾病:") + basic.disease,
                                 QStringLiteral("需求描述:") + basic.description));
    section.entries.append(orderNumberEntry(basic));
    section.entries.append(entry(QStringLiteral("费用"), feeBlock(basic)));
}

void registrationSection(OrderSection& section, const AgentOrderRespondV2Entity& order,
                         const AgentOrderRespondV2BasicOrderInfo& basic) {
    const auto& append = order.appendRegisteredOrderInfo;
    if (append) section.barBadge = OrderBadge{QStringLiteral("需加号"), kOrange};
    const qint64 payment = paymentValue(order.registrationPaymentState);
    OrderEntry patient = entry(QStringLiteral("就诊人信息"), patientLine(basic));
    patient.badge = OrderBadge{payment == 1   ? QStringLiteral("加号服务(待支付)")
                               : payment == 2 ? QStringLiteral("加号服务(已支付)")
                                              : QStringLiteral("挂号信息"),
                               kGreen};
    section.entries.append(patient);
    if (!order.registrationOrderInfo) {
        section.entries.append(missingPart(QStringLiteral("挂号信息")));
        return;
    }
    const AgentOrderRespondV2RegistrationOrderInfo& registration = *order.registrationOrderInfo;
    section.entries.append(orderNumberEntry(registration));
    const bool paying = payment == 1 || payment == 2;
    if (paying) section.entries.append(entry(QStringLiteral("加号费用"), feeBlock(registration)));
    if (paying && append) section.entries.append(entry(QStringLiteral("加号服务费"), feeBlock(*append)));
    section.entries.append(entry(QStringLiteral("确诊疾病:") + basic.disease,
                                 QStringLiteral("需求描述:") + basic.description));
    section.entries.append(entry(
        QStringLiteral("挂号信息"),
        hospitalLine(basic) + QStringLiteral("\n就诊日期:") + processDay(basic.processDate) +
            QStringLiteral("\n就诊科室:") + registration.departmentName +
            QStringLiteral("\n就诊医生:") + registration.doctor + QStringLiteral("\n就诊时间:") +
            processLastPiece(basic.processDate)));
    if (!append) {
        OrderEntry slip = entry(QStringLiteral("挂号凭条"), {});
        slip.images = pictureUrls({registration.registrationInformation});
        section.entries.append(slip);
    }
    OrderEntry card = entry(QStringLiteral("电子就诊卡二维码"), {});
    card.images = pictureUrls({registration.medicalCardQrCode});
    card.imageSize = 300;
    section.entries.append(card);
}

void remoteSection(OrderSection& section, const AgentOrderRespondV2Entity& order,
                   const AgentOrderRespondV2BasicOrderInfo& basic) {
    const auto& remote = order.remoteServiceOrderInfo;
    OrderEntry patient = entry(QStringLiteral("就诊人信息"), patientLine(basic));
    patient.badge = OrderBadge{
        remote ? QStringLiteral("远程服务") + paymentSuffix(paymentValue(order.remoteServicePaymentState))
               : QStringLiteral("无需远程"),
        kBlue};
    section.entries.append(patient);
    if (!remote) return;
    section.entries.append(orderNumberEntry(*remote));
    section.entries.append(entry(QStringLiteral("费用"), feeBlock(*remote)));
}

void expressSection(OrderSection& section, const AgentOrderRespondV2Entity& order,
                    const AgentOrderRespondV2BasicOrderInfo& basic) {
    section.entries.append(entry(QStringLiteral("就诊人信息"), patientLine(basic)));
    if (!order.resources) {
        section.entries.append(missingPart(QStringLiteral("患者资料")));
        return;
    }
    const AgentOrderRespondV2Resources& resources = *order.resources;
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
    OrderEntry documents = entry(QStringLiteral("患者提交资料"), {});
    documents.images = pictureUrls(resources.resources);
    section.entries.append(documents);
}

void inquirySection(OrderSection& section, const AgentOrderRespondV2Entity& order,
                    const AgentOrderRespondV2BasicOrderInfo& basic) {
    OrderEntry patient = entry(QStringLiteral("就诊人信息"), patientLine(basic));
    patient.badge = OrderBadge{QStringLiteral("问诊时长服务费") +
                                   paymentSuffix(paymentValue(order.inquiryPaymentState)),
                               kPink};
    section.entries.append(patient);
    if (!order.duration) {
        section.entries.append(missingPart(QStringLiteral("问诊时长信息")));
        return;
    }
    const AgentOrderRespondV2Duration& duration = *order.duration;
    section.entries.append(entry(QStringLiteral("问诊时长:") + duration.duration,
                                 QStringLiteral("开始时间:") + duration.start +
                                     QStringLiteral("\n离开时间:") + duration.end));
    OrderEntry plan = entry(
        duration.name,
        QStringLiteral("计算方式:") + (duration.plan ? duration.plan->planDescription : QString()) +
            QStringLiteral("\n计费起始小时数:") + QString::number(duration.hourStart) +
            QStringLiteral("小时\n每小时费用:￥") + duration.hourFee +
            QStringLiteral("\n小时内第一阶段费用:￥") + duration.step1AppendFee +
            QStringLiteral("\n小时内第二阶段费用:￥") + duration.step2AppendFee +
            QStringLiteral("\n小时内第三阶段费用:￥") + duration.step3AppendFee + QLatin1Char('\n') +
            QString(18, QLatin1Char(' ')));
    const bool hourly = duration.type && duration.type->value == 1;
    plan.badge = OrderBadge{duration.type ? duration.type->name : QString(), hourly ? kCyan : kPink};
    plan.smallBadge = true;
    section.entries.append(plan);
    section.entries.append(orderNumberEntry(duration));
    section.entries.append(entry(QStringLiteral("费用"), QStringLiteral("￥") + duration.feeText));
}

void expressBackSection(OrderSection& section, const AgentOrderRespondV2Entity& order,
                        const AgentOrderRespondV2BasicOrderInfo& basic) {
    section.entries.append(entry(QStringLiteral("就诊人信息"), patientLine(basic)));
    if (!order.trackBack) {
        section.entries.append(missingPart(QStringLiteral("邮寄信息")));
        return;
    }
    const AgentOrderRespondV2TrackBack& back = *order.trackBack;
    const bool returned = back.trackBack == 1;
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
        section.entries.append(entry(QStringLiteral("已寄出"), QStringLiteral("快递单号:") + back.expressNumber));
}

}  // namespace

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

QString processLastPiece(const QString& processDate) {
    return processDate.contains(QLatin1Char(' ')) ? processDate.section(QLatin1Char(' '), -1) : QString();
}

QString processTime(const QString& processDate) {
    return processDate.section(QLatin1Char(' '), 1, 1);
}

int agentPageCount(qint64 step, bool remoteSupported) {
    const qint64 count = (!remoteSupported && step > 2) ? step - 1 : step;
    return static_cast<int>(std::clamp<qint64>(count, 0, kMaxOrderPages));
}

AgentSectionKind agentSectionAt(int index, bool remoteSupported) {
    static constexpr AgentSectionKind withRemote[] = {
        AgentSectionKind::Basic,   AgentSectionKind::Registration, AgentSectionKind::Remote,
        AgentSectionKind::Express, AgentSectionKind::Inquiry,      AgentSectionKind::ExpressBack,
        AgentSectionKind::Completion};
    static constexpr AgentSectionKind withoutRemote[] = {
        AgentSectionKind::Basic,       AgentSectionKind::Registration, AgentSectionKind::Express,
        AgentSectionKind::Inquiry,     AgentSectionKind::ExpressBack,  AgentSectionKind::Completion,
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
    if (kind == AgentSectionKind::Completion) {
        section.kind = QStringLiteral("completion");
        section.title = QStringLiteral("订单已完成");
        section.centerText = QStringLiteral("订单已完成");
        return section;
    }
    struct Named {
        const char* kind;
        QString name;
        void (*build)(OrderSection&, const AgentOrderRespondV2Entity&,
                      const AgentOrderRespondV2BasicOrderInfo&);
    };
    const Named named = [&]() -> Named {
        switch (kind) {
        case AgentSectionKind::Basic: return {"basic", QStringLiteral("基本信息"), basicSection};
        case AgentSectionKind::Registration:
            return {"registration", QStringLiteral("挂号信息"), registrationSection};
        case AgentSectionKind::Remote: return {"remote", QStringLiteral("远程服务"), remoteSection};
        case AgentSectionKind::Express: return {"express", QStringLiteral("患者资料"), expressSection};
        case AgentSectionKind::Inquiry: return {"inquiry", QStringLiteral("问诊时长"), inquirySection};
        default: return {"expressBack", QStringLiteral("邮寄信息"), expressBackSection};
        }
    }();
    section.kind = QString::fromLatin1(named.kind);
    // The basic page always says it is the first.
    section.title = positioned(named.name, kind == AgentSectionKind::Basic ? 0 : index, pageCount);
    if (!order.basicOrderInfo) {
        section.entries.append(missingPart(QStringLiteral("基本订单信息")));
        return section;
    }
    named.build(section, order, *order.basicOrderInfo);
    return section;
}

}  // namespace agent
