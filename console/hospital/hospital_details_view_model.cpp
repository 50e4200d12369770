/*
 * Loads a hospital's departments, turns them into tabs and carries out the changes asked for on
 * them. A reload goes from fetch() through rowsOf(), which matches the new departments with
 * existing pages by row key, to rowsShown(), which restores the selected tab. Department pages
 * call back into this class to open the doctor form or to delete, and those changes end in a
 * reload of the list. The hospital's own data is not part of that list, so a successful edit reads
 * it back separately.
 */
#include "hospital/hospital_details_view_model.h"

#include <QPointer>

#include "hospital/create_or_edit_hospital_view_model.h"
#include "hospital/department/create_or_edit_department_view_model.h"
#include "hospital/department/create_or_edit_doctor_view_model.h"
#include "hospital/department/department_fragment_view_model.h"
#include "hospital/hospital_fragment_view_model.h"
#include "hospital/hospital_rows.h"
#include "page/complete_entity.h"
#include "page/page_actions.h"

namespace agent {

// hospitalId_ is taken before the hospital is moved into current_, which relies on hospitalId_
// being declared first. A hospital without an id leaves it an empty string.
HospitalDetailsViewModel::HospitalDetailsViewModel(HospitalResponseEntity hospital, QObject* parent)
    : ListPageViewModel({"departmentId", "name", "page"}, QStringLiteral("还没有科室"), parent),
      hospitalId_(hospital.id.hasValue() ? *hospital.id : QString()),
      current_(std::move(hospital)) {
    setShows(DataKind::Hospitals | DataKind::Departments);
    // Called from this constructor and not from the base one, because the overrides of fetch() and
    // rowsOf() are reachable only from here on.
    reload();
}

HospitalDetailsViewModel::~HospitalDetailsViewModel() = default;

QString HospitalDetailsViewModel::title() const {
    // Building the title needs the hospital's fields to be set, so an incomplete hospital has an
    // empty title.
    return firstUnsetField(current_) ? QString() : hospitalTitle(current_);
}

QString HospitalDetailsViewModel::address() const {
    return current_.address.hasValue() ? *current_.address : QString();
}

void HospitalDetailsViewModel::setCurrentIndex(int index) {
    // Returning on an equal index stops a view that writes the index back from causing another
    // signal.
    if (index == currentIndex_) return;
    currentIndex_ = index;
    emit currentIndexChanged();
}

QList<DepartmentFragmentViewModel*> HospitalDetailsViewModel::departmentPages() const {
    QList<DepartmentFragmentViewModel*> pages;
    // Between rowsOf() and the replacement of the rows, pages_ is already new while the keys are
    // still old; a key without a page then gives a null entry.
    for (int row = 0; row < rows()->count(); ++row) pages.append(pages_.value(rows()->keyAt(row)));
    return pages;
}

// A department still listed keeps its page; the selected tab stays on its
// department when that is still there, else at the same place.
QList<QVariantList> HospitalDetailsViewModel::rowsOf(const Resp& resp) {
    const QList<DepartmentRespondEntity> departments =
        readCompleteList<DepartmentRespondEntity>(resp.result);
    // Read now, while rows() still holds the old tabs; later the index alone would no longer tell
    // which department was selected.
    const QString selectedKey = rows()->keyAt(currentIndex_);
    QStringList ids;
    ids.reserve(departments.size());
    for (const DepartmentRespondEntity& department : departments) ids.append(*department.id);
    // The tabs' own keys: two departments with one id still get a page each.
    const QStringList keys = KeyedListModel::rowKeysOf(ids);

    QHash<QString, DepartmentFragmentViewModel*> pages;
    QList<QVariantList> tabs;
    tabs.reserve(departments.size());
    int selected = -1;
    for (qsizetype i = 0; i < departments.size(); ++i) {
        const DepartmentRespondEntity& department = departments[i];
        // take() removes the page from pages_, so what is left there after the loop belongs to
        // departments that are gone.
        DepartmentFragmentViewModel* page = pages_.take(keys[i]);
        if (page)
            page->setDepartment(department);
        else
            page = new DepartmentFragmentViewModel(this, department, this);
        if (keys[i] == selectedKey) selected = static_cast<int>(tabs.size());
        pages.insert(keys[i], page);
        tabs.append({*department.id, *department.name, QVariant::fromValue<QObject*>(page)});
    }
    // The views may still hold the pages of departments that are gone until
    // they have removed their tabs.
    for (DepartmentFragmentViewModel* gone : std::as_const(pages_)) gone->deleteLater();
    // The old hash is replaced only after its leftovers were scheduled for deletion; doing it
    // earlier would lose the pointers to them.
    pages_ = std::move(pages);

    const int count = static_cast<int>(tabs.size());
    // If tab 3 of four was selected and its department is gone, clamp(3, 0, 2) selects tab 2; had
    // it been tab 1, the index stays 1 and shows the next department. With no departments the
    // inner max keeps the upper bound at 0, since clamp needs bounds in order.
    selectAfterShowing_ =
        selected >= 0 ? selected : std::clamp(currentIndex_, 0, std::max(0, count - 1));
    return tabs;
}

// After the rows: a view following the model may have moved the index.
void HospitalDetailsViewModel::rowsShown() {
    // If a view moved the index from 2 to 0 while the rows changed, this puts it back to 2; an
    // index that did not move causes no signal.
    setCurrentIndex(selectAfterShowing_);
}

void HospitalDetailsViewModel::editHospital() {
    if (firstUnsetField(current_)) return;
    // The form is created without this page as its parent and its handler may run after the page
    // is gone, so the handler holds a guarded pointer instead of this.
    QPointer<HospitalDetailsViewModel> self(this);
    openFormPage(HospitalFragmentViewModel::formSource(),
                 new CreateOrEditHospitalViewModel(current_, HospitalMixin::submitThrough(client_),
                                                   [self](const Resp& resp) {
                                                       if (self && resp.success)
                                                           self->rereadHospital();
                                                   }));
}

// The title shows what the back end stored, read back.
void HospitalDetailsViewModel::rereadHospital() {
    // The id can be read unchecked because editHospital(), which leads here, stops at a hospital
    // with unset fields.
    hospitalMixin_.loadHospitalById(*current_.id)
        .handle(
            this,
            [this](const Resp& reloaded) {
                // A refused or incomplete answer keeps the old hospital on screen. The tabs are
                // not touched either way, as they load by hospitalId_, which never changes.
                if (!reloaded.success) return;
                std::optional<HospitalResponseEntity> hospital =
                    readCompleteResult<HospitalResponseEntity>(reloaded.result);
                if (!hospital) return;
                current_ = std::move(*hospital);
                emit hospitalChanged();
            },
            [](const QString& error) {
                qCCritical(lcPage).noquote() << "reloading the hospital failed:" << error;
            });
}

void HospitalDetailsViewModel::addDepartment() {
    if (!current_.id.hasValue()) return;
    emit departmentFormRequested(new CreateOrEditDepartmentViewModel(
        *current_.id, DepartmentMixin::addingThrough(client_), reloadAfterSubmit(), this));
}

void HospitalDetailsViewModel::openDoctorForm(const QString& departmentId,
                                              std::optional<DepartmentRespondDoctors> doctor) {
    // The doctor is passed on as it came: none makes an adding form, a doctor makes an editing
    // one.
    emit doctorFormRequested(new CreateOrEditDoctorViewModel(
        hospitalId_, departmentId, std::move(doctor), DepartmentMixin::savingDoctorThrough(client_),
        reloadAfterSubmit(), this));
}

void HospitalDetailsViewModel::deleteDoctor(const QString& departmentId, const QString& doctorId) {
    // The change is keyed by both ids, so doctor 7 of department A ("A/7") is distinct from doctor
    // 7 of department B ("B/7"). The lambda borrows the arguments and must run before this call
    // returns.
    reloadAfterChange(this, departmentId + QLatin1Char('/') + doctorId, [&] {
        return departmentMixin_.deleteDoctor(hospitalId_, departmentId, doctorId);
    });
}

void HospitalDetailsViewModel::deleteDepartment(const QString& departmentId) {
    reloadAfterChange(this, departmentId,
                      [&] { return departmentMixin_.deleteDepartment(hospitalId_, departmentId); });
}

}  // namespace agent
