/*
 * Lists the hospitals and leads from a row to its details, its edit form or its deletion. Each
 * load keeps the records in hospitals_ beside the rows built from them, and the row actions look
 * their record up there by row key. Opening the details reloads the list on return, and the forms
 * and the deletion get their reload from the shared page helpers.
 */
#include "hospital/hospital_fragment_view_model.h"

#include <QPointer>

#include "core/page_url.h"
#include "global_config.h"
#include "home/dashboard_feed.h"
#include "hospital/create_or_edit_hospital_view_model.h"
#include "hospital/hospital_rows.h"
#include "navigator.h"
#include "page/complete_entity.h"
#include "page/page_actions.h"
#include "page/row_search_text.h"
#include "route_config.h"

namespace agent {

HospitalFragmentViewModel::HospitalFragmentViewModel(QObject* parent)
    : ListPageViewModel({"hospitalId", "title", "subtitle", "coverUrl", "searchText"},
                        QStringLiteral("还没有医院"), parent) {
    table()->setColumns(
        {{"title", QStringLiteral("医院"), true}, {"subtitle", QStringLiteral("地址")}});
    setShows(DataKind::Hospitals);
    reload();
}

QUrl HospitalFragmentViewModel::formSource() {
    return pageUrl(u"hospital/CreateOrEditHospital.qml");
}

QList<QVariantList> HospitalFragmentViewModel::rowsOf(const Resp& resp) {
    // Replacing the list invalidates pointers that recordOf() returned earlier, so the row actions
    // look their record up afresh and do not store it.
    hospitals_ = readCompleteList<HospitalResponseEntity>(resp.result);
    publishListFacts(hospitals_);
    QList<QVariantList> rows;
    rows.reserve(hospitals_.size());
    for (const HospitalResponseEntity& hospital : hospitals_) {
        const QString title = hospitalTitle(hospital);
        // The cells follow the roles given to the constructor. The introduction has no cell of its
        // own and goes only into the search value, so a search can match text that the row does
        // not show.
        rows.append({*hospital.id, title, *hospital.address,
                     QUrl(GlobalConfig::imageUri(*hospital.cover)),
                     rowSearchValue({title, *hospital.address},
                                    {{QStringLiteral("医院简介:"), *hospital.introduction}})});
    }
    return rows;
}

void HospitalFragmentViewModel::openDetails(const QString& rowKey) {
    const HospitalResponseEntity* hospital = recordOf(hospitals_, rowKey);
    Navigator* navigator = Navigator::mounted();
    if (!hospital || !navigator) return;
    // The route gets its own copy of the hospital, so a reload here cannot change it under the
    // details page. The value the route returns is ignored: the list reloads whatever it is, as
    // the hospital may have been edited there.
    navigator->pushNamed(kHospitalRoute, QVariant::fromValue(*hospital))
        .onValue(this, [this](const QVariant&) { reload(); });
}

void HospitalFragmentViewModel::openCreateForm() {
    // No hospital makes this an adding form; openEditForm() uses the same page and passes a copy
    // of the record.
    openFormPage(formSource(),
                 new CreateOrEditHospitalViewModel(
                     std::nullopt, HospitalMixin::submitThrough(client_), reloadAfterSubmit()));
}

void HospitalFragmentViewModel::openEditForm(const QString& rowKey) {
    const HospitalResponseEntity* hospital = recordOf(hospitals_, rowKey);
    if (!hospital) return;
    // A failed edit reloads too: the back end may have changed meanwhile.
    openFormPage(formSource(),
                 new CreateOrEditHospitalViewModel(*hospital, HospitalMixin::submitThrough(client_),
                                                   reloadAfterSubmit(AfterRefusal::Reload)));
}

QString HospitalFragmentViewModel::deleteQuestion(const QString& rowKey) const {
    const HospitalResponseEntity* hospital = recordOf(hospitals_, rowKey);
    // A row that has vanished gives an empty question. A hospital titled A(B) gives
    // "将删除“A(B)”，它的科室和医生也会一并删除。", which tells the user what else is lost.
    if (!hospital) return {};
    return QStringLiteral("将删除“") + hospitalTitle(*hospital) +
           QStringLiteral("”，它的科室和医生也会一并删除。");
}

void HospitalFragmentViewModel::deleteHospital(const QString& rowKey) {
    const HospitalResponseEntity* hospital = recordOf(hospitals_, rowKey);
    if (!hospital) return;
    // The lambda reads the id through a pointer into hospitals_, so the request has to start
    // before a reload replaces that list.
    reloadAfterChange(this, rowKey, [&] { return hospitalMixin_.deleteHospital(*hospital->id); },
                      {.success = QStringLiteral("删除成功"), .failure = std::nullopt});
}

}  // namespace agent
