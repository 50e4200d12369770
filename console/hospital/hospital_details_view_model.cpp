#include "hospital/hospital_details_view_model.h"

#include <QPointer>

#include "hospital/create_or_edit_hospital_view_model.h"
#include "hospital/department/create_or_edit_department_view_model.h"
#include "hospital/department/create_or_edit_doctor_view_model.h"
#include "hospital/department/department_fragment_view_model.h"
#include "hospital/hospital_fragment_view_model.h"
#include "hospital/hospital_log.h"
#include "hospital/hospital_rows.h"
#include "json/entity_json.h"
#include "navigator.h"
#include "ui/snack_bar_service.h"

namespace agent {
namespace {

bool isComplete(const DepartmentRespondDoctors& doctor) {
    return doctor.id.hasValue() && doctor.name.hasValue() && doctor.fee.hasValue() &&
           doctor.feeText.hasValue();
}

bool isComplete(const DepartmentRespondEntity& department) {
    if (!department.id.hasValue() || !department.name.hasValue() || !department.doctors.hasValue())
        return false;
    for (const auto& doctor : *department.doctors)
        if (!isComplete(doctor)) return false;
    return true;
}

}  // namespace

HospitalDetailsViewModel::HospitalDetailsViewModel(HospitalResponseEntity hospital, QObject* parent)
    : QObject(parent),
      hospitalId_(hospital.id.hasValue() ? *hospital.id : QString()),
      current_(std::move(hospital)) {
    loadDepartmentData();
}

HospitalDetailsViewModel::~HospitalDetailsViewModel() = default;

QUrl HospitalDetailsViewModel::pageSource() {
    return QUrl(QStringLiteral("qrc:/qt/qml/AgentConsole/hospital/HospitalDetails.qml"));
}

QString HospitalDetailsViewModel::title() const {
    return isComplete(current_) ? hospitalTitle(current_) : QString();
}

QString HospitalDetailsViewModel::address() const {
    return current_.address.hasValue() ? *current_.address : QString();
}

void HospitalDetailsViewModel::setCurrentIndex(int index) {
    if (index == currentIndex_) return;
    currentIndex_ = index;
    emit currentIndexChanged();
}

void HospitalDetailsViewModel::loadDepartmentData() {
    detailsMixin_.loadDepartment(hospitalId_)
        .handle(
            this,
            [this](const Resp& resp) {
                // A failed load leaves the tabs as they were.
                if (!resp.success) return;
                QList<DepartmentRespondEntity> departments;
                try {
                    if (resp.result)
                        departments = convertList<DepartmentRespondEntity>(*resp.result);
                } catch (const std::exception& error) {
                    qCCritical(lcHospital) << "unreadable department list:" << error.what();
                    return;
                }
                const auto dropped =
                    departments.removeIf([](const DepartmentRespondEntity& department) {
                        return !isComplete(department);
                    });
                if (dropped > 0)
                    qCCritical(lcHospital)
                        << dropped << "incomplete department records were left out";
                showDepartments(std::move(departments));
            },
            [](const QString& error) {
                qCCritical(lcHospital).noquote() << "loading the departments failed:" << error;
            });
}

// The department pages are made anew from the list; the selected tab stays
// on the same department when it is still there, else at the same place.
void HospitalDetailsViewModel::showDepartments(QList<DepartmentRespondEntity> departments) {
    // Read before the views see the reset (they may move the index).
    const int previousIndex = currentIndex_;
    const QString selectedId = currentIndex_ >= 0 && currentIndex_ < departmentList_.size()
                                   ? *departmentList_[currentIndex_].id
                                   : QString();
    QPointer<HospitalDetailsViewModel> self(this);
    DepartmentCallbacks callbacks{
        .onAddDoctor =
            [self](const QString& hospitalId, const QString& departmentId) {
                if (self) self->openDoctorForm(hospitalId, departmentId, std::nullopt);
            },
        .onEditDoctor =
            [self](const QString& hospitalId, const QString& departmentId,
                   const DepartmentRespondDoctors& doctor) {
                if (self) self->openDoctorForm(hospitalId, departmentId, doctor);
            },
        .onDeleteDoctor =
            [self](const QString& hospitalId, const QString& departmentId,
                   const QString& doctorId) {
                if (self)
                    self->reportChange(
                        self->departmentMixin_.deleteDoctor(hospitalId, departmentId, doctorId));
            },
        .onDeleteDepartment =
            [self](const QString& hospitalId, const QString& departmentId) {
                if (self)
                    self->reportChange(
                        self->departmentMixin_.deleteDepartment(hospitalId, departmentId));
            },
        .onReload =
            [self]() {
                if (self) self->loadDepartmentData();
            },
    };

    QList<DepartmentFragmentViewModel*> pages;
    QList<QVariantList> rows;
    pages.reserve(departments.size());
    rows.reserve(departments.size());
    int selected = -1;
    for (const DepartmentRespondEntity& department : departments) {
        if (*department.id == selectedId) selected = static_cast<int>(pages.size());
        auto* page = new DepartmentFragmentViewModel(*current_.id, department, callbacks, this);
        rows.append({*department.name, QVariant::fromValue<QObject*>(page)});
        pages.append(page);
    }
    const QList<DepartmentFragmentViewModel*> oldPages = std::exchange(pages_, pages);
    departmentList_ = std::move(departments);
    departments_.setRows(std::move(rows));
    // The views may still hold the old pages until they have rebuilt.
    for (DepartmentFragmentViewModel* page : oldPages) page->deleteLater();

    const int count = static_cast<int>(departmentList_.size());
    setCurrentIndex(selected >= 0 ? selected
                                  : std::clamp(previousIndex, 0, std::max(0, count - 1)));
}

void HospitalDetailsViewModel::editHospital() {
    Navigator* navigator = Navigator::mounted();
    if (!navigator || !isComplete(current_)) return;
    QPointer<HospitalDetailsViewModel> self(this);
    auto* form = new CreateOrEditHospitalViewModel(
        current_,
        [client = client_](const HospitalFormValues& v) {
            return HospitalMixin(client).editNewHospital(v.name, v.areaName, v.address,
                                                         v.introduction, v.cover, v.geoArea,
                                                         v.id.value_or(QString()));
        },
        [self](const Resp& resp) {
            if (!self || !resp.success) return;
            // The title shows what the back end stored, read back.
            self->hospitalMixin_.loadHospitalById(*self->current_.id)
                .handle(
                    self.data(),
                    [self](const Resp& reloaded) {
                        if (!reloaded.success || !reloaded.result) return;
                        std::optional<HospitalResponseEntity> hospital =
                            jsonConvert().convert<HospitalResponseEntity>(*reloaded.result);
                        if (!hospital || !isComplete(*hospital)) {
                            qCCritical(lcHospital) << "the reloaded hospital is incomplete";
                            return;
                        }
                        self->current_ = std::move(*hospital);
                        emit self->hospitalChanged();
                    },
                    [](const QString& error) {
                        qCCritical(lcHospital).noquote()
                            << "reloading the hospital failed:" << error;
                    });
        });
    navigator->pushPage(HospitalFragmentViewModel::formSource(), form);
}

RespHandler HospitalDetailsViewModel::reloadOnSuccess() {
    QPointer<HospitalDetailsViewModel> self(this);
    return [self](const Resp& resp) {
        if (self && resp.success) self->loadDepartmentData();
    };
}

void HospitalDetailsViewModel::addDepartment() {
    if (!current_.id.hasValue()) return;
    auto* form = new CreateOrEditDepartmentViewModel(
        *current_.id,
        [client = client_](const QString& hospitalId, const QString& name) {
            return DepartmentMixin(client).addDepartment(hospitalId, name);
        },
        reloadOnSuccess(), this);
    emit departmentFormRequested(form);
}

void HospitalDetailsViewModel::openDoctorForm(const QString& hospitalId,
                                              const QString& departmentId,
                                              std::optional<DepartmentRespondDoctors> doctor) {
    auto* form = new CreateOrEditDoctorViewModel(
        hospitalId, departmentId, std::move(doctor),
        [client = client_](const QString& hospital, const QString& department, const QString& name,
                           qint64 fee, const std::optional<QString>& doctorId) {
            return DepartmentMixin(client).addOrEditDoctor(hospital, department, name, fee,
                                                           doctorId);
        },
        reloadOnSuccess(), this);
    emit doctorFormRequested(form);
}

void HospitalDetailsViewModel::reportChange(const Pending<Resp>& pending) {
    pending.handle(
        this,
        [this](const Resp& resp) {
            if (resp.success) loadDepartmentData();
            showSnackBar(resp.message);
        },
        [](const QString& error) {
            qCCritical(lcHospital).noquote() << "changing a department failed:" << error;
            showSnackBar(Resp::busy().message);
        });
}

}  // namespace agent
