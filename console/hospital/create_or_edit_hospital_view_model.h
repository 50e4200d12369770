// The full-page form that creates or edits a hospital. The opener decides
// which request the form feeds: it hands in `submit` and the handler of its
// answer. With a hospital the form edits it; without one it creates, and
// then also asks for the city from the public province list.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QString>
#include <QUrl>
#include <optional>

#include "entity/hospital_response_entity.h"
#include "entity/province_and_city_respond_entity.h"
#include "hospital/hospital_mixin.h"
#include "network/authed_http_client.h"
#include "network/no_authed_http_client.h"
#include "page/form_view_model.h"
#include "page/keyed_list_model.h"

namespace agent {

class CreateOrEditHospitalViewModel : public agent::FormViewModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page that opens the form")

    Q_PROPERTY(bool editMode READ editMode CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(agent::FormField* nameField READ nameField CONSTANT)
    Q_PROPERTY(agent::FormField* areaField READ areaField CONSTANT)
    Q_PROPERTY(agent::FormField* addressField READ addressField CONSTANT)
    Q_PROPERTY(agent::FormField* introductionField READ introductionField CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    // The campus sent: an empty campus becomes "主院区" once checked, while
    // its field stays empty.
    Q_PROPERTY(QString areaName READ areaName WRITE setAreaName NOTIFY changed)
    Q_PROPERTY(QString address READ address WRITE setAddress NOTIFY changed)
    Q_PROPERTY(QString introduction READ introduction WRITE setIntroduction NOTIFY changed)
    Q_PROPERTY(QString cover READ cover NOTIFY changed)
    // Where the cover shows from: a picked local file, or the address of a
    // stored picture (GlobalConfig::imageUri).
    Q_PROPERTY(QUrl coverUrl READ coverUrl NOTIFY changed)
    Q_PROPERTY(QString provinceText READ provinceText NOTIFY changed)
    Q_PROPERTY(QString cityText READ cityText NOTIFY changed)
    Q_PROPERTY(bool hasProvince READ hasProvince NOTIFY changed)
    Q_PROPERTY(bool hasCity READ hasCity NOTIFY changed)
    // Rows: id, name, chosen (the check mark).
    Q_PROPERTY(agent::KeyedListModel* provinces READ provinces CONSTANT)
    Q_PROPERTY(agent::KeyedListModel* cities READ cities CONSTANT)
    Q_PROPERTY(bool provincesLoading READ provincesLoading NOTIFY provincesLoadingChanged)

  public:
    CreateOrEditHospitalViewModel(std::optional<HospitalResponseEntity> hospital,
                                  HospitalSubmit submit, RespHandler onResult,
                                  QObject* parent = nullptr);

    bool editMode() const { return hospital_.has_value(); }
    QString title() const;
    FormField* nameField() const { return name_; }
    FormField* areaField() const { return area_; }
    FormField* addressField() const { return address_; }
    FormField* introductionField() const { return introduction_; }
    QString name() const { return name_->text(); }
    QString areaName() const;
    QString address() const { return address_->text(); }
    QString introduction() const { return introduction_->text(); }
    QString cover() const { return cover_; }
    QUrl coverUrl() const;
    QString provinceText() const;
    QString cityText() const;
    bool hasProvince() const { return province_.has_value(); }
    bool hasCity() const { return city_.has_value(); }
    KeyedListModel* provinces() { return &provinces_; }
    KeyedListModel* cities() { return &cities_; }
    bool provincesLoading() const { return provincesLoading_; }

    void setName(const QString& name) { name_->setText(name); }
    void setAreaName(const QString& areaName) { area_->setText(areaName); }
    void setAddress(const QString& address) { address_->setText(address); }
    void setIntroduction(const QString& introduction) { introduction_->setText(introduction); }

    // The province sheet asks again each time it opens.
    Q_INVOKABLE void loadProvinces();
    Q_INVOKABLE void chooseProvince(int row);
    // False (with the snack bar) while no province is chosen.
    Q_INVOKABLE bool canPickCity();
    Q_INVOKABLE void chooseCity(int row);

    // A picked local file; an empty address (the picker was cancelled)
    // changes nothing.
    Q_INVOKABLE void pickCover(const QUrl& file);
    Q_INVOKABLE void deleteCover();

    // Validates every field, uploads a picked cover, then submits. False
    // when nothing is on its way (the reason is on screen, or a submit is
    // running or done).
    bool submit() override;

  signals:
    void changed();
    void provincesLoadingChanged();

  protected:
    // A place was chosen, or the cover differs from the one it started with.
    bool choicesChanged() const override;

  private:
    void refreshPlaces();
    HospitalFormValues values(const QString& coverAddress) const;

    AuthedHttpClient client_;
    NoAuthedHttpClient publicClient_;
    std::optional<HospitalResponseEntity> hospital_;
    HospitalSubmit submit_;

    FormField* name_;
    FormField* area_;
    FormField* address_;
    FormField* introduction_;
    bool campusDefaulted_ = false;
    QString cover_;
    // Only a picked file is uploaded; the hospital's own cover (an address
    // or a stored picture name) is not.
    bool coverIsLocalFile_ = false;
    QString startingCover_;

    QList<ProvinceAndCityRespondEntity> provinceList_;
    std::optional<ProvinceAndCityRespondEntity> province_;
    std::optional<ProvinceAndCityRespondCities> city_;
    KeyedListModel provinces_{{"id", "name", "chosen"}};
    KeyedListModel cities_{{"id", "name", "chosen"}};
    bool provincesLoading_ = false;
    int provinceRequest_ = 0;
};

}  // namespace agent
