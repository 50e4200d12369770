/*
 * Turns an inquiry order into the pages of its detail dialog. The caller takes a count from
 * inquiryPageCount and asks inquirySection for each index below it; a table maps the index to a
 * kind, and the kind picks the page's name and the builder that fills it. The builders read the
 * order's step and states to decide which staff action, if any, the page offers. Count and pages
 * have to be asked with the same remoteSupported, since the tables differ from index 2 on.
 */
#include "order/inquiry_order_sections.h"

#include <algorithm>

#include "order/order_section_builders.h"

namespace agent {
namespace {

using namespace order_pages;

// Holds references only, so it must not outlive the order; it is made for a single builder call.
// basic is the already checked basicOrderInfo, which spares the builders that test.
struct Context {
    const InquiryOrderRespondEntity& order;
    const InquiryOrderRespondBasicOrderInfo& basic;
    bool remoteSupported;
};

void basicSection(OrderSection& section, const Context& c) {
    basicEntries(section, c.basic, QStringLiteral("问诊"), paymentValue(c.order.basicPaymentState),
                 inquiryServiceInfo(c.basic));
}

void registrationSection(OrderSection& section, const Context& c) {
    registrationEntries(section, c.basic, c.order.registrationOrderInfo,
                        c.order.appendRegisteredOrderInfo,
                        paymentValue(c.order.registrationPaymentState));
    // Without remote service the question is written once registered.
    if (!c.remoteSupported && c.order.consultationState == -1 && c.order.step == 2)
        section.action = OrderSectionAction::AddQuestion;
}

void remoteSection(OrderSection& section, const Context& c) {
    remoteEntries(section, c.basic, c.order.remoteServiceOrderInfo,
                  paymentValue(c.order.remoteServicePaymentState));
    // The counterpart of the registration page's rule: where this page exists, the question is
    // added here at step 3, not there at step 2.
    if (c.order.consultationState == -1 && c.order.step == 3)
        section.action = OrderSectionAction::AddQuestion;
}

// Every state other than 1 and -1, 0 included, reads as waiting for the user.
QString questionStateText(qint64 state) {
    if (state == 1) return QStringLiteral("用户已确认");
    if (state == -1) return QStringLiteral("用户未接受问题内容");
    return QStringLiteral("等待用户确认");
}

void consultSection(OrderSection& section, const Context& c) {
    // At step 4, state -1 offers writing the question again and state 1 offers the inquiry period.
    // With another state, or at another step, the page has no action.
    if (c.order.step == 4) {
        if (c.order.consultationState == -1) section.action = OrderSectionAction::WriteQuestion;
        if (c.order.consultationState == 1) section.action = OrderSectionAction::AddInquiryDuration;
    }
    section.entries.append(entry(QStringLiteral("就诊人信息"), patientLine(c.basic)));
    // Without questions the page still shows the patient line added above.
    if (!c.order.content) return;
    for (const InquiryConsultationInfo& question : *c.order.content) {
        OrderEntry e = entry(QStringLiteral("问诊提问:") + questionStateText(question.state),
                             question.commitTime + QLatin1Char(' ') + question.content);
        // A question the user did not accept stays in the list, struck through, beside any later
        // ones.
        e.struckThrough = question.state == -1;
        section.entries.append(e);
    }
}

void inquirySectionEntries(OrderSection& section, const Context& c) {
    // An absent payment state reads as 0, so at step 5 such an order offers no result action; only
    // 2 and 3 do.
    const qint64 payment = paymentValue(c.order.inquiryPaymentState);
    inquiryPeriodEntries(section, c.basic, c.order.duration, payment);
    if (c.order.step == 5 && (payment == 2 || payment == 3))
        section.action = OrderSectionAction::WriteResult;
}

void resultSection(OrderSection& section, const Context& c) {
    section.entries.append(entry(QStringLiteral("就诊人信息"), patientLine(c.basic)));
    // Has to return here, because the entry below dereferences the result.
    if (!c.order.result) {
        section.entries.append(missingPart(QStringLiteral("问诊结果")));
        return;
    }
    section.entries.append(
        entry(QStringLiteral("问诊结果:") + c.order.result->commitTime, c.order.result->content));
}

}  // namespace

QString inquiryServiceInfo(const InquiryOrderRespondBasicOrderInfo& basic) {
    // The ids alone decide whether the lines below appear. With doctorId set and an empty
    // departmentName, the department line still shows, with nothing after its label.
    QString text = hospitalLine(basic);
    if (!basic.doctorId.isEmpty()) {
        text += QStringLiteral("\n就诊科室:") + basic.departmentName;
        text += QStringLiteral("\n就诊医生:") + basic.doctorName;
    }
    // Independent of the chosen doctor: an order can show both pairs, one of them or neither.
    if (!basic.recommendDoctorId.isEmpty()) {
        text += QStringLiteral("\n推荐科室:") + basic.recommendDepartmentName;
        text += QStringLiteral("\n推荐医生:") + basic.recommendDoctorName;
    }
    return text + QStringLiteral("\n就诊日期:") + processDay(basic.processDate) +
           QStringLiteral("\n就诊时间:") + processTime(basic.processDate);
}

int inquiryPageCount(qint64 step, bool remoteSupported) {
    return agentPageCount(step, remoteSupported);
}

InquirySectionKind inquirySectionAt(int index, bool remoteSupported) {
    using K = InquirySectionKind;
    // Both tables need six entries to match the bounds check below. Leaving out the remote page
    // moves the later kinds forward by one, so index 2 is Remote in the first table and Consult in
    // the second; Result then fills indexes 4 and 5.
    static constexpr K withRemote[] = {K::Basic,   K::Registration, K::Remote,
                                       K::Consult, K::Inquiry,      K::Result};
    static constexpr K withoutRemote[] = {K::Basic,   K::Registration, K::Consult,
                                          K::Inquiry, K::Result,       K::Result};
    if (index < 0 || index > 5) return K::Empty;
    return remoteSupported ? withRemote[index] : withoutRemote[index];
}

OrderSection inquirySection(const InquiryOrderRespondEntity& order, int index, int pageCount,
                            bool remoteSupported) {
    OrderSection section;
    const InquirySectionKind kind = inquirySectionAt(index, remoteSupported);
    // An index outside 0 to 5 gives a page with a kind but no title, entries or action.
    if (kind == InquirySectionKind::Empty) {
        section.kind = QStringLiteral("empty");
        return section;
    }
    struct Named {
        const char* kind;
        QString name;
        void (*build)(OrderSection&, const Context&);
    };
    // The default branch stands for Result: Empty has already returned. A new kind needs its own
    // case here, or it would be built as a result page.
    const Named named = [&]() -> Named {
        switch (kind) {
            case InquirySectionKind::Basic:
                return {"basic", QStringLiteral("基本信息"), basicSection};
            case InquirySectionKind::Registration:
                return {"registration", QStringLiteral("挂号信息"), registrationSection};
            case InquirySectionKind::Remote:
                return {"remote", QStringLiteral("远程服务"), remoteSection};
            case InquirySectionKind::Consult:
                return {"consult", QStringLiteral("问诊问题确认"), consultSection};
            case InquirySectionKind::Inquiry:
                return {"inquiry", QStringLiteral("问诊时长"), inquirySectionEntries};
            default:
                return {"result", QStringLiteral("问诊结果"), resultSection};
        }
    }();
    section.kind = QString::fromLatin1(named.kind);
    // Every page shows its place; the result page at index 5 is the sixth
    // even where the remote page is left out.
    section.title = positioned(named.name, index, pageCount);
    // Tested before the builder runs, since Context dereferences basicOrderInfo. The page keeps
    // its kind and title and shows one entry for the missing part, without an action.
    if (!order.basicOrderInfo) {
        section.entries.append(missingPart(QStringLiteral("基本订单信息")));
        return section;
    }
    named.build(section, Context{order, *order.basicOrderInfo, remoteSupported});
    return section;
}

}  // namespace agent
