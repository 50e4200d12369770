#include "hospital/create_or_edit_hospital_view_model.h"

#include "global_config.h"
#include "hospital/form_submission.h"
#include "hospital/hospital_log.h"
#include "hospital/hospital_mixin.h"
#include "json/entity_json.h"
#include "navigator.h"
#include "network/upload_file.h"
#include "ui/snack_bar_service.h"

namespace agent {
namespace {

const QString kChooseProvince = QStringLiteral("请选择省、自治区、直辖市");
const QString kChooseCity = QStringLiteral("请选择城市");
const QString kCoverFailed = QStringLiteral("封面上传出错啦");
const QString kDefaultAreaName = QStringLiteral("主院区");

}  // namespace

CreateOrEditHospitalViewModel::CreateOrEditHospitalViewModel(
    std::optional<HospitalResponseEntity> hospital, HospitalSubmit submit, RespHandler onResult,
    QObject* parent)
    : QObject(parent),
      hospital_(std::move(hospital)),
      submit_(std::move(submit)),
      onResult_(std::move(onResult)) {
    if (hospital_) {
        name_ = *hospital_->name;
        areaName_ = *hospital_->areaName;
        address_ = *hospital_->address;
        introduction_ = *hospital_->introduction;
        cover_ = *hospital_->cover;
    }
}

QString CreateOrEditHospitalViewModel::title() const {
    return editMode() ? QStringLiteral("编辑医院信息") : QStringLiteral("添加医院信息");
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

void CreateOrEditHospitalViewModel::setName(const QString& name) {
    if (name_ == name) return;
    name_ = name;
    emit changed();
}

void CreateOrEditHospitalViewModel::setAreaName(const QString& areaName) {
    if (areaName_ == areaName) return;
    areaName_ = areaName;
    emit changed();
}

void CreateOrEditHospitalViewModel::setAddress(const QString& address) {
    if (address_ == address) return;
    address_ = address;
    emit changed();
}

void CreateOrEditHospitalViewModel::setIntroduction(const QString& introduction) {
    if (introduction_ == introduction) return;
    introduction_ = introduction;
    emit changed();
}

QString CreateOrEditHospitalViewModel::nameError(const QString& text) const {
    return text.isEmpty() ? QStringLiteral("请输入医院名称") : QString();
}

QString CreateOrEditHospitalViewModel::validateAreaName(const QString& text) {
    if (text.isEmpty()) setAreaName(kDefaultAreaName);
    return {};
}

QString CreateOrEditHospitalViewModel::addressError(const QString& text) const {
    return text.isEmpty() ? QStringLiteral("请输入医院地址") : QString();
}

QString CreateOrEditHospitalViewModel::introductionError(const QString& text) const {
    return text.isEmpty() ? QStringLiteral("请输入医院简介") : QString();
}

void CreateOrEditHospitalViewModel::loadProvinces() {
    const int request = ++provinceRequest_;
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
        refreshCities();
    };
    HospitalMixin::provinceAndCity(publicClient_)
        .handle(
            this,
            [finish](const Resp& resp) {
                QList<ProvinceAndCityRespondEntity> list;
                try {
                    if (resp.result) list = convertList<ProvinceAndCityRespondEntity>(*resp.result);
                } catch (const std::exception& error) {
                    qCCritical(lcHospital) << "unreadable province list:" << error.what();
                    list.clear();
                }
                finish(std::move(list));
            },
            [finish](const QString& error) {
                qCCritical(lcHospital).noquote() << "loading the province list failed:" << error;
                finish({});
            });
}

void CreateOrEditHospitalViewModel::chooseProvince(int row) {
    if (row < 0 || row >= provinceList_.size()) return;
    province_ = provinceList_[row];
    city_.reset();
    refreshCities();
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
    if (!province_ || row < 0 || row >= province_->cities->size()) return;
    city_ = province_->cities->at(row);
    refreshCities();
    emit changed();
}

// Rebuilds both pickers' rows with their check marks.
void CreateOrEditHospitalViewModel::refreshCities() {
    try {
        QList<QVariantList> provinceRows;
        provinceRows.reserve(provinceList_.size());
        for (const auto& province : provinceList_)
            provinceRows.append({*province.name, province_ && *province.id == *province_->id});
        provinces_.setRows(std::move(provinceRows));

        QList<QVariantList> cityRows;
        if (province_) {
            for (const auto& city : *province_->cities)
                cityRows.append({*city.name, city_ && *city.id == *city_->id});
        }
        cities_.setRows(std::move(cityRows));
    } catch (const std::exception& error) {
        qCCritical(lcHospital) << "incomplete province record:" << error.what();
        provinces_.setRows({});
        cities_.setRows({});
    }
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

bool CreateOrEditHospitalViewModel::submit() {
    if (submitting_) return false;
    if (!nameError(name_).isEmpty() || !addressError(address_).isEmpty() ||
        !introductionError(introduction_).isEmpty())
        return false;
    validateAreaName(areaName_);
    if (!editMode() && !city_) {
        showSnackBar(kChooseProvince);
        return false;
    }
    if (cover_.isEmpty()) {
        coverFailed();
        return false;
    }
    // An address, or the picture the back end already stores for this
    // hospital (a stored name is no local file to upload): sent unchanged.
    if (!coverIsLocalFile_) {
        send(cover_);
        return true;
    }
    setSubmitting(true);
    // Tied to the form: once it is closed, nothing more is sent.
    uploadFile(client_, {cover_})
        .handle(
            this,
            [this](const Resp& resp) {
                QStringList addresses;
                try {
                    addresses = imageAddressesFrom(resp);
                } catch (const std::exception& error) {
                    qCCritical(lcHospital) << "unreadable upload result:" << error.what();
                }
                if (addresses.isEmpty())
                    coverFailed();
                else
                    send(addresses.first());
            },
            [this](const QString& error) {
                qCCritical(lcHospital).noquote() << "cover upload failed:" << error;
                coverFailed();
            });
    return true;
}

void CreateOrEditHospitalViewModel::coverFailed() {
    setSubmitting(false);
    showSnackBar(kCoverFailed);
}

void CreateOrEditHospitalViewModel::send(const QString& coverAddress) {
    setSubmitting(true);
    const Pending<Resp> pending = startSubmission([&] {
        HospitalFormValues values{name_,         areaName_,    address_,
                                  introduction_, coverAddress, city_ ? *city_->id : QString(),
                                  std::nullopt};
        if (hospital_) values.id = *hospital_->id;
        return submit_(values);
    });
    finishFormSubmission(this, pending, onResult_,
                         [](CreateOrEditHospitalViewModel* form, bool success) {
                             form->setSubmitting(false);
                             if (!success) return;
                             if (Navigator* navigator = Navigator::mounted())
                                 navigator->popPage(form, QVariant(true));
                         });
}

void CreateOrEditHospitalViewModel::setSubmitting(bool submitting) {
    if (submitting_ == submitting) return;
    submitting_ = submitting;
    emit submittingChanged();
}

}  // namespace agent
