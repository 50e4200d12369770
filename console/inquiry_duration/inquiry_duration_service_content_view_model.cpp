/*
 * Turns the inquiry-duration services into list rows and carries out the actions on them. A reply
 * is parsed into services_, from which the rows are built; later actions find their record there
 * by row key. Creating and editing share one way to open the form, while switching and deleting
 * send a request through the mixin. An action whose key is not found does nothing.
 */
#include "inquiry_duration/inquiry_duration_service_content_view_model.h"

#include <QColor>
#include <QPointer>

#include "core/page_url.h"
#include "inquiry_duration/create_or_edit_inquiry_duration_service_view_model.h"
#include "page/complete_entity.h"
#include "page/page_actions.h"

namespace agent {
namespace {

constexpr int kInquiryType = 2;
const QColor kTagCyan(0x00, 0xBC, 0xD4);
const QColor kTagPink(0xE9, 0x1E, 0x63);

}  // namespace

// Each line after the first starts with 16 spaces, and the text ends with a line break and 20 more
// spaces, so a blank line follows the last fee.
QString inquiryDurationSubtitle(const InquiryDurationServiceRespondEntity& service) {
    const QString lineStart = QStringLiteral("\n") + QString(16, QLatin1Char(' '));
    return QStringLiteral("计算方式:") + *service.plan->planDescription + lineStart +
           QStringLiteral("计费起始小时数:") + QString::number(*service.hourStart) +
           QStringLiteral("小时") + lineStart + QStringLiteral("每小时费用:￥") +
           *service.hourFeeText + lineStart + QStringLiteral("小时内第一阶段费用:￥") +
           *service.step1AppendFeeText + lineStart + QStringLiteral("小时内第二阶段费用:￥") +
           *service.step2AppendFeeText + lineStart + QStringLiteral("小时内第三阶段费用:￥") +
           *service.step3AppendFeeText + QStringLiteral("\n") + QString(20, QLatin1Char(' '));
}

// The role names here fix the order of the values that rowsOf() appends; change both together.
// reload() belongs in this constructor's body: client_ and planMixin_ exist by then, and virtual
// calls reach this class's overrides, which they would not from the base constructor.
InquiryDurationServiceContentViewModel::InquiryDurationServiceContentViewModel(QObject* parent)
    : ListPageViewModel(
          {"serviceId", "title", "subtitle", "badgeText", "badgeColor", "enable", "deleteQuestion"},
          QStringLiteral("还没有问诊时长服务"), parent) {
    table()->setColumns({{"title", QStringLiteral("名称"), true},
                         {"subtitle", QStringLiteral("费用"), true},
                         {"badgeText", QStringLiteral("类型")}});
    table()->setFilters({onOffFilter("enable", QStringLiteral("上架状态"), QStringLiteral("已上架"),
                                     QStringLiteral("已下架")),
                         {"badgeText", QStringLiteral("类型")}});
    setShows(DataKind::InquiryDurationServices);
    reload();
}

QUrl InquiryDurationServiceContentViewModel::formSource() {
    return pageUrl(u"inquiry_duration/CreateOrEditInquiryDurationService.qml");
}

// Replaces services_ before building the rows, so the records the actions look up are those of the
// newest list.
QList<QVariantList> InquiryDurationServiceContentViewModel::rowsOf(const Resp& resp) {
    services_ = readCompleteList<InquiryDurationServiceRespondEntity>(resp.result);
    QList<QVariantList> rows;
    rows.reserve(services_.size());
    for (const InquiryDurationServiceRespondEntity& service : services_) {
        // Type 2 gets the cyan badge, any other type the pink one.
        const bool inquiry = *service.type->value == kInquiryType;
        rows.append({*service.id, *service.goodsName, inquiryDurationSubtitle(service),
                     *service.type->name, inquiry ? kTagCyan : kTagPink, *service.enable,
                     QStringLiteral("是否删除") + *service.goodsName + QStringLiteral("服务？")});
    }
    return rows;
}

// The form receives its own copy of the service, so a reload that replaces services_ does not
// change what is being edited. submitThrough() likewise copies the client into the submit
// function.
void InquiryDurationServiceContentViewModel::openForm(
    std::optional<InquiryDurationServiceRespondEntity> service) {
    openFormPage(formSource(),
                 new CreateOrEditInquiryDurationServiceViewModel(
                     std::move(service), InquiryDurationPlanMixin::submitThrough(client_),
                     reloadAfterSubmit(AfterRefusal::Reload)));
}

void InquiryDurationServiceContentViewModel::openCreateForm() {
    openForm(std::nullopt);
}

void InquiryDurationServiceContentViewModel::openEditForm(const QString& rowKey) {
    if (const auto* service = recordOf(services_, rowKey)) openForm(*service);
}

// Looks the record up by key on every call instead of keeping a pointer, since each reload
// replaces services_.
void InquiryDurationServiceContentViewModel::setEnabled(const QString& rowKey, bool enable) {
    const auto* service = recordOf(services_, rowKey);
    if (!service) return;
    reloadAfterSwitch(this, rowKey, [&] {
        return planMixin_.enableOrDisableInquiryDurationService(*service->id, enable);
    });
}

void InquiryDurationServiceContentViewModel::deleteService(const QString& rowKey) {
    const auto* service = recordOf(services_, rowKey);
    if (!service) return;
    reloadAfterChange(this, rowKey,
                      [&] { return planMixin_.deleteInquiryDurationService(*service->id); },
                      {.success = QString(), .failure = operationFailedText()});
}

}  // namespace agent
