#include "hospital/hospital_fragment_view_model.h"

#include <QPointer>

#include "global_config.h"
#include "hospital/create_or_edit_hospital_view_model.h"
#include "hospital/hospital_log.h"
#include "hospital/hospital_rows.h"
#include "json/entity_json.h"
#include "navigator.h"
#include "route_config.h"
#include "ui/snack_bar_service.h"

namespace agent {

HospitalFragmentViewModel::HospitalFragmentViewModel(QObject* parent) : QObject(parent) {
    startReload();
}

QUrl HospitalFragmentViewModel::formSource() {
    return QUrl(QStringLiteral("qrc:/qt/qml/AgentConsole/hospital/CreateOrEditHospital.qml"));
}

void HospitalFragmentViewModel::reload() {
    startReload();
}

void HospitalFragmentViewModel::pullRefresh() {
    const int request = ++pullRequest_;
    pullRefreshing_ = true;
    emit pullRefreshingChanged();
    // The indicator spins until this reload has swapped in its answer.
    startReload().handle(
        this,
        [this, request](const Resp&) {
            if (request != pullRequest_) return;
            pullRefreshing_ = false;
            emit pullRefreshingChanged();
        },
        [this, request](const QString&) {
            if (request != pullRequest_) return;
            pullRefreshing_ = false;
            emit pullRefreshingChanged();
        });
}

// Requests are never cancelled: whichever answer arrives last is shown.
Pending<Resp> HospitalFragmentViewModel::startReload() {
    Pending<Resp> pending = hospitalMixin_.loadHospital();
    pending.handle(
        this, [this](const Resp& resp) { show(resp); },
        [this](const QString& error) {
            qCCritical(lcHospital).noquote() << "loading the hospitals failed:" << error;
            show(Resp{});
        });
    return pending;
}

void HospitalFragmentViewModel::show(const Resp& resp) {
    QList<HospitalResponseEntity> hospitals;
    if (resp.result) {
        try {
            hospitals = completeHospitals(convertList<HospitalResponseEntity>(*resp.result));
        } catch (const std::exception& error) {
            qCCritical(lcHospital) << "unreadable hospital list:" << error.what();
        }
    }
    QList<QVariantList> rows;
    rows.reserve(hospitals.size());
    for (const HospitalResponseEntity& hospital : hospitals)
        rows.append({*hospital.id, hospitalTitle(hospital), *hospital.address,
                     QUrl(GlobalConfig::imageUri(*hospital.cover))});
    hospitals_ = std::move(hospitals);
    rows_.setRows(std::move(rows));
    if (loading_) {
        loading_ = false;
        emit loadingChanged();
    }
}

const HospitalResponseEntity* HospitalFragmentViewModel::find(const QString& hospitalId) const {
    for (const HospitalResponseEntity& hospital : hospitals_)
        if (*hospital.id == hospitalId) return &hospital;
    return nullptr;
}

void HospitalFragmentViewModel::openDetails(const QString& hospitalId) {
    const HospitalResponseEntity* hospital = find(hospitalId);
    Navigator* navigator = Navigator::mounted();
    if (!hospital || !navigator) return;
    navigator->pushNamed(kHospitalRoute, QVariant::fromValue(*hospital))
        .onValue(this, [this](const QVariant&) { reload(); });
}

void HospitalFragmentViewModel::openCreateForm() {
    QPointer<HospitalFragmentViewModel> self(this);
    openForm(new CreateOrEditHospitalViewModel(
        std::nullopt,
        [client = client_](const HospitalFormValues& v) {
            return HospitalMixin(client).addNewHospital(v.name, v.areaName, v.address,
                                                        v.introduction, v.cover, v.geoArea);
        },
        [self](const Resp& resp) {
            if (self && resp.success) self->reload();
        }));
}

void HospitalFragmentViewModel::openEditForm(const QString& hospitalId) {
    const HospitalResponseEntity* hospital = find(hospitalId);
    if (!hospital) return;
    QPointer<HospitalFragmentViewModel> self(this);
    openForm(new CreateOrEditHospitalViewModel(
        *hospital,
        [client = client_](const HospitalFormValues& v) {
            return HospitalMixin(client).editNewHospital(v.name, v.areaName, v.address,
                                                         v.introduction, v.cover, v.geoArea,
                                                         v.id.value_or(QString()));
        },
        // A failed edit reloads too: the back end may have changed meanwhile.
        [self](const Resp&) {
            if (self) self->reload();
        }));
}

void HospitalFragmentViewModel::openForm(CreateOrEditHospitalViewModel* form) {
    Navigator* navigator = Navigator::mounted();
    if (!navigator) {
        delete form;
        return;
    }
    navigator->pushPage(formSource(), form);
}

void HospitalFragmentViewModel::deleteHospital(const QString& hospitalId) {
    hospitalMixin_.deleteHospital(hospitalId)
        .handle(
            this,
            [this](const Resp& resp) {
                if (resp.success) {
                    showSnackBar(QStringLiteral("删除成功"));
                    reload();
                } else {
                    showSnackBar(resp.message);
                }
            },
            [](const QString& error) {
                qCCritical(lcHospital).noquote() << "deleting a hospital failed:" << error;
                showSnackBar(Resp::busy().message);
            });
}

}  // namespace agent
