/*
 * Fills the hospital form, tracks its choices and turns them into one submit. Typed text lives in
 * the form fields, while place and cover are kept here and report their edits through changed(),
 * which also marks the form dirty. Provinces are loaded for each opening of the sheet, and the
 * chosen province supplies the cities. On submit the checks come first, then the cover is uploaded
 * if it is a local file, and the opener's request gets the values with the resulting address.
 */
#include "hospital/create_or_edit_hospital_view_model.h"

#include "global_config.h"
#include "page/complete_entity.h"
#include "page/picture_upload.h"
#include "page/validators.h"
#include "ui/snack_bar_service.h"

namespace agent {
namespace {

const QString kChooseProvince = QStringLiteral("请选择省、自治区、直辖市");
const QString kChooseCity = QStringLiteral("请选择城市");
const QString kCoverFailed = QStringLiteral("封面上传出错啦");
const QString kDefaultAreaName = QStringLiteral("主院区");

}  // namespace

// The fields start from hospital_, not from the parameter, which has been moved from by then;
// hospital_ must therefore stay declared before them. A given hospital needs its name, campus,
// address, introduction and cover present, as they are read without a check.
CreateOrEditHospitalViewModel::CreateOrEditHospitalViewModel(
    std::optional<HospitalResponseEntity> hospital, HospitalSubmit submit, RespHandler onResult,
    QObject* parent)
    : FormViewModel(std::move(onResult), parent),
      hospital_(std::move(hospital)),
      submit_(std::move(submit)),
      name_(addField(hospital_ ? *hospital_->name : QString(),
                     validators::requiredText(QStringLiteral("请输入医院名称")))),
      // The campus never fails; checking it empty makes it "主院区".
      area_(addField(hospital_ ? *hospital_->areaName : QString(),
                     [this](const QString& text) {
                         // The validator is used as a hook: it notes whether the campus was empty
                         // when checked and returns no error text, so it cannot block a submit.
                         campusDefaulted_ = text.isEmpty();
                         return QString();
                     })),
      address_(addField(hospital_ ? *hospital_->address : QString(),
                        validators::requiredText(QStringLiteral("请输入医院地址")))),
      introduction_(addField(hospital_ ? *hospital_->introduction : QString(),
                             validators::requiredText(QStringLiteral("请输入医院简介")))) {
    if (hospital_) cover_ = *hospital_->cover;
    // The cover to compare with in choicesChanged(). A new form starts from an empty one, so
    // picking a cover and deleting it again counts as no change.
    startingCover_ = cover_;
    for (FormField* field : {name_, area_, address_, introduction_})
        connect(field, &FormField::textChanged, this, &CreateOrEditHospitalViewModel::changed);
    // A chosen place or cover is an edit as a typed field is.
    connect(this, &CreateOrEditHospitalViewModel::changed, this, &FormViewModel::dirtyChanged);
}

bool CreateOrEditHospitalViewModel::choicesChanged() const {
    // A province once chosen is never unset, so from then on the form counts as changed.
    return cover_ != startingCover_ || province_.has_value();
}

QString CreateOrEditHospitalViewModel::title() const {
    return editMode() ? QStringLiteral("编辑医院信息") : QStringLiteral("添加医院信息");
}

QString CreateOrEditHospitalViewModel::areaName() const {
    // An empty campus reads as "" before the first check and as "主院区" after it. Typed text such as
    // "东院" wins whatever the flag says.
    return campusDefaulted_ && area_->text().isEmpty() ? kDefaultAreaName : area_->text();
}

QUrl CreateOrEditHospitalViewModel::coverUrl() const {
    if (cover_.isEmpty()) return {};
    if (coverIsLocalFile_) return QUrl::fromLocalFile(cover_);
    return QUrl(GlobalConfig::imageUri(cover_));
}

QString CreateOrEditHospitalViewModel::provinceText() const {
    return province_ ? *province_->name : kChooseProvince;
}

QString CreateOrEditHospitalViewModel::cityText() const {
    return city_ ? *city_->name : kChooseCity;
}

void CreateOrEditHospitalViewModel::loadProvinces() {
    // Numbers the openings: if the sheet is opened twice, the first answer carries 1, finds 2 here
    // and is dropped, leaving list and loading state to the second.
    const int request = ++provinceRequest_;
    // Emptied at once, so that a row chosen while loading fails the range check in
    // chooseProvince() instead of picking from the old list.
    provinceList_.clear();
    provinces_.setRows({});
    provincesLoading_ = true;
    emit provincesLoadingChanged();

    // Only the answer to the latest opening of the sheet counts.
    auto finish = [this, request](QList<ProvinceAndCityRespondEntity> list) {
        if (request != provinceRequest_) return;
        provinceList_ = std::move(list);
        provincesLoading_ = false;
        emit provincesLoadingChanged();
        refreshPlaces();
    };
    HospitalMixin::provinceAndCity(publicClient_)
        .handle(
            this,
            [finish](const Resp& resp) {
                QList<ProvinceAndCityRespondEntity> list;
                // An unreadable answer is logged and treated as an empty list, so loading still
                // ends and no exception leaves the handler.
                try {
                    list = readCompleteList<ProvinceAndCityRespondEntity>(resp.result);
                } catch (const std::exception& error) {
                    qCCritical(lcPage) << "unreadable province list:" << error.what();
                }
                finish(std::move(list));
            },
            [finish](const QString& error) {
                qCCritical(lcPage).noquote() << "loading the province list failed:" << error;
                // Goes through finish() as well, or the sheet would show loading forever.
                finish({});
            });
}

void CreateOrEditHospitalViewModel::chooseProvince(int row) {
    if (row < 0 || row >= provinceList_.size()) return;
    // A copy, so the choice and its cities outlive the clearing of the list when the sheet opens
    // again.
    province_ = provinceList_[row];
    // The city belonged to the previous choice. It is dropped even when the same province is
    // chosen again.
    city_.reset();
    refreshPlaces();
    emit changed();
}

bool CreateOrEditHospitalViewModel::canPickCity() {
    if (!province_) {
        showSnackBar(kChooseProvince);
        return false;
    }
    return true;
}

void CreateOrEditHospitalViewModel::chooseCity(int row) {
    // The row counts within the chosen province's cities, so without a province there is nothing
    // to pick from.
    if (!province_ || row < 0 || row >= province_->cities->size()) return;
    city_ = province_->cities->at(row);
    refreshPlaces();
    emit changed();
}

// Both pickers' rows with their check marks.
void CreateOrEditHospitalViewModel::refreshPlaces() {
    // Check marks are matched by id, not by row, so an earlier choice is marked again in a freshly
    // loaded list.
    QList<QVariantList> provinceRows;
    provinceRows.reserve(provinceList_.size());
    for (const auto& province : provinceList_)
        provinceRows.append(
            {*province.id, *province.name, province_ && *province.id == *province_->id});
    provinces_.setRows(std::move(provinceRows));

    QList<QVariantList> cityRows;
    // Without a province the city picker is emptied.
    if (province_) {
        for (const auto& city : *province_->cities)
            cityRows.append({*city.id, *city.name, city_ && *city.id == *city_->id});
    }
    cities_.setRows(std::move(cityRows));
}

void CreateOrEditHospitalViewModel::pickCover(const QUrl& file) {
    if (file.isEmpty()) return;
    coverIsLocalFile_ = file.isLocalFile();
    cover_ = coverIsLocalFile_ ? file.toLocalFile() : file.toString();
    emit changed();
}

void CreateOrEditHospitalViewModel::deleteCover() {
    cover_.clear();
    coverIsLocalFile_ = false;
    emit changed();
}

// The cover's address comes in as an argument, because for a picked file it is known only after
// the upload. The braces fill the struct by position, so their order must follow its members.
// Without a chosen city the city id is empty, and `id` is set only when editing.
HospitalFormValues CreateOrEditHospitalViewModel::values(const QString& coverAddress) const {
    HospitalFormValues values{name(),         areaName(),   address(),
                              introduction(), coverAddress, city_ ? *city_->id : QString(),
                              std::nullopt};
    if (hospital_) values.id = *hospital_->id;
    return values;
}

bool CreateOrEditHospitalViewModel::submit() {
    if (submitting()) return false;
    // Must run before the values are read, since checking the campus is what makes an empty one
    // "主院区".
    const bool valid = validateAll();
    emit changed();  // the campus may have become "主院区"
    if (!valid) return false;
    // Only a new hospital needs a city; an edit goes through without one.
    if (!editMode() && !city_) {
        showSnackBar(kChooseProvince);
        return false;
    }
    if (cover_.isEmpty()) {
        showSnackBar(kCoverFailed);
        return false;
    }
    // Comes after all the checks, so a refused form has not begun a commit and can be submitted
    // again.
    if (!beginCommit()) return false;
    // An address, or the picture the back end already stores for this
    // hospital (a stored name is no local file to upload): sent unchanged.
    const Pending<QStringList> covers =
        !coverIsLocalFile_ ? Pending<QStringList>::resolved({cover_})
                           : showUploadProgress([this](UploadProgress progress) {
                                 return uploadPictures(client_, {cover_}, std::move(progress));
                             });
    // The values are put together only when the address is there. One cover goes in, so the first
    // address is the one to send.
    commitAfter(covers, kCoverFailed, [this](const QStringList& addresses) {
        return submit_(values(addresses.first()));
    });
    return true;
}

}  // namespace agent
