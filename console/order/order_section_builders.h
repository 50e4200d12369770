// The page layouts that agency and inquiry orders share. The two families
// name their records differently but give them the same fields, so each
// layout is written once, over the record types.
#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

#include "order/agent_order_sections.h"
#include "order/order_badge.h"

namespace agent::order_pages {

// "基本信息(1/5)".
QString positioned(const QString& name, int index, int pageCount);

// The addresses of the stored pictures; an empty name is no picture.
QList<QUrl> pictureUrls(const QList<QString>& names);

OrderEntry entry(QString title, QString text);

// What a page shows instead of its entries when the order lacks a part the
// page is made from: a readable line rather than a failure.
OrderEntry missingPart(const QString& what);

// Gives, for hospital A in area B, "就诊医院:A(B)"; the brackets stay even when the area is empty.
template <class Basic>
QString hospitalLine(const Basic& basic) {
    return QStringLiteral("就诊医院:") + basic.hospitalName + QLatin1Char('(') +
           basic.hospitalArea + QLatin1Char(')');
}

// The basic page: `service` is "代办" or "问诊"; `serviceInfo` the text of
// the service's information entry, shown only with a process date.
template <class Basic>
void basicEntries(OrderSection& section, const Basic& basic, const QString& service, qint64 payment,
                  const QString& serviceInfo) {
    OrderEntry patient = entry(QStringLiteral("就诊人信息"), patientLine(basic));
    // With `service` "代办" the badge reads "代办服务" followed by whatever paymentSuffix gives for
    // `payment`.
    patient.badge =
        OrderBadge{service + QStringLiteral("服务") + paymentSuffix(payment), badge_color::kPurple};
    section.entries.append(patient);
    section.entries.append(entry(QStringLiteral("预约办理信息"),
                                 QStringLiteral("预约办理区域:") + basic.hospitalName +
                                     QLatin1Char(' ') + basic.hospitalArea +
                                     QStringLiteral("\n预约办理时段:") + basic.processDate));
    // Without a process date this entry is left out, while the "预约办理信息" entry above still appears,
    // with nothing after its last label.
    if (!basic.processDate.isEmpty())
        section.entries.append(entry(service + QStringLiteral("信息"), serviceInfo));
    section.entries.append(entry(QStringLiteral("确诊疾病:") + basic.disease,
                                 QStringLiteral("需求描述:") + basic.description));
    section.entries.append(orderNumberEntry(basic));
    section.entries.append(entry(QStringLiteral("费用"), feeBlock(basic)));
}

// The registration page. Two inputs steer it separately: `append` sets the bar badge and decides
// whether the slip is shown, while `payment` sets the patient badge and decides whether fees are
// shown. Only the second fee entry needs both. `registrationPart` supplies the order number,
// department, doctor and pictures, so without it the page stops after the patient entry and one
// line saying what is lacking.
template <class Basic, class Registration, class Append>
void registrationEntries(OrderSection& section, const Basic& basic,
                         const std::optional<Registration>& registrationPart,
                         const std::optional<Append>& append, qint64 payment) {
    // Set ahead of the early return below, so the bar shows "需加号" even when the registration part
    // is absent.
    if (append) section.barBadge = OrderBadge{QStringLiteral("需加号"), badge_color::kOrange};
    OrderEntry patient = entry(QStringLiteral("就诊人信息"), patientLine(basic));
    // Only 1 (to be paid) and 2 (paid) name the extra-number service; every other value falls back
    // to the plain "挂号信息", whether or not `append` is set.
    patient.badge = OrderBadge{payment == 1   ? QStringLiteral("加号服务(待支付)")
                               : payment == 2 ? QStringLiteral("加号服务(已支付)")
                                              : QStringLiteral("挂号信息"),
                               badge_color::kGreen};
    section.entries.append(patient);
    // Everything after this check reads through the optional, so the return must stay ahead of the
    // dereference.
    if (!registrationPart) {
        section.entries.append(missingPart(QStringLiteral("挂号信息")));
        return;
    }
    const Registration& registration = *registrationPart;
    section.entries.append(orderNumberEntry(registration));
    // The fee entries follow the same two payment values as the badge. With payment 2 and `append`
    // set, both fees appear; with payment 2 alone, only "加号费用"; with payment 0, neither, even if
    // `append` is set.
    const bool paying = payment == 1 || payment == 2;
    if (paying) section.entries.append(entry(QStringLiteral("加号费用"), feeBlock(registration)));
    if (paying && append)
        section.entries.append(entry(QStringLiteral("加号服务费"), feeBlock(*append)));
    section.entries.append(entry(QStringLiteral("确诊疾病:") + basic.disease,
                                 QStringLiteral("需求描述:") + basic.description));
    // The day and the time are both cut from the one processDate string of the basic record;
    // department and doctor come from the registration record.
    section.entries.append(entry(QStringLiteral("挂号信息"),
                                 hospitalLine(basic) + QStringLiteral("\n就诊日期:") +
                                     processDay(basic.processDate) + QStringLiteral("\n就诊科室:") +
                                     registration.departmentName + QStringLiteral("\n就诊医生:") +
                                     registration.doctor + QStringLiteral("\n就诊时间:") +
                                     processLastPiece(basic.processDate)));
    // The slip is shown only for orders without an `append` part. If its picture name is empty,
    // the entry still appears, with its title and no picture.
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

// The remote-service page. An absent `remote` is a normal case here, not a missing part: the badge
// says "无需远程", `payment` is not looked at, and the page ends after the patient entry.
template <class Basic, class Remote>
void remoteEntries(OrderSection& section, const Basic& basic, const std::optional<Remote>& remote,
                   qint64 payment) {
    OrderEntry patient = entry(QStringLiteral("就诊人信息"), patientLine(basic));
    patient.badge = OrderBadge{
        remote ? QStringLiteral("远程服务") + paymentSuffix(payment) : QStringLiteral("无需远程"),
        badge_color::kBlue};
    section.entries.append(patient);
    if (!remote) return;
    section.entries.append(orderNumberEntry(*remote));
    section.entries.append(entry(QStringLiteral("费用"), feeBlock(*remote)));
}

// The inquiry-duration page: patient, period, charging plan, order number and fee. All but the
// patient entry are read from `period`, so without it a single missing-part line takes their
// place.
template <class Basic, class Duration>
void inquiryPeriodEntries(OrderSection& section, const Basic& basic,
                          const std::optional<Duration>& period, qint64 payment) {
    OrderEntry patient = entry(QStringLiteral("就诊人信息"), patientLine(basic));
    patient.badge =
        OrderBadge{QStringLiteral("问诊时长服务费") + paymentSuffix(payment), badge_color::kPink};
    section.entries.append(patient);
    if (!period) {
        section.entries.append(missingPart(QStringLiteral("问诊时长信息")));
        return;
    }
    const Duration& duration = *period;
    section.entries.append(entry(QStringLiteral("问诊时长:") + duration.duration,
                                 QStringLiteral("开始时间:") + duration.start +
                                     QStringLiteral("\n离开时间:") + duration.end));
    // `plan` inside the duration can be absent; its description is then empty, and the hour and
    // stage fees still show because they belong to the duration itself. The text ends with a line
    // of 18 spaces.
    OrderEntry plan = entry(
        duration.name,
        QStringLiteral("计算方式:") + (duration.plan ? duration.plan->planDescription : QString()) +
            QStringLiteral("\n计费起始小时数:") + QString::number(duration.hourStart) +
            QStringLiteral("小时\n每小时费用:￥") + duration.hourFee +
            QStringLiteral("\n小时内第一阶段费用:￥") + duration.step1AppendFee +
            QStringLiteral("\n小时内第二阶段费用:￥") + duration.step2AppendFee +
            QStringLiteral("\n小时内第三阶段费用:￥") + duration.step3AppendFee +
            QLatin1Char('\n') + QString(18, QLatin1Char(' ')));
    // The type is tested before its value is read, as it can be absent too. Type value 1 gives a
    // cyan badge; any other value, or no type, gives pink, and without a type the badge text is
    // empty.
    const bool hourly = duration.type && duration.type->value == 1;
    plan.badge = OrderBadge{duration.type ? duration.type->name : QString(),
                            hourly ? badge_color::kCyan : badge_color::kPink};
    plan.smallBadge = true;
    section.entries.append(plan);
    section.entries.append(orderNumberEntry(duration));
    // This fee is a single line made from feeText, where the other pages use feeBlock.
    section.entries.append(entry(QStringLiteral("费用"), QStringLiteral("￥") + duration.feeText));
}

}  // namespace agent::order_pages
