// The full-page form that creates or edits a hospital. The opener decides
// which request the form feeds: it hands in `submit` and the handler of its
// answer. With a hospital the form edits it; without one it creates, and
// then also asks for the city from the public province list.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

#include "entity/hospital_response_entity.h"
#include "entity/province_and_city_respond_entity.h"
#include "hospital/resp_handler.h"
#include "hospital/row_list_model.h"
#include "network/authed_http_client.h"
#include "network/no_authed_http_client.h"

namespace agent {

// What the form sends, in the order of the hospital create and edit calls.
struct HospitalFormValues {
    QString name;
    QString areaName;
    QString address;
    QString introduction;
    QString cover;              // a picture address
    QString geoArea;            // the chosen city's id; empty when editing
    std::optional<QString> id;  // none when creating
};

using HospitalSubmit = std::function<Pending<Resp>(const HospitalFormValues&)>;

class CreateOrEditHospitalViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the page that opens the form")

    Q_PROPERTY(bool editMode READ editMode CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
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
    // Rows: name, chosen (the check mark).
    Q_PROPERTY(RowListModel* provinces READ provinces CONSTANT)
    Q_PROPERTY(RowListModel* cities READ cities CONSTANT)
    Q_PROPERTY(bool provincesLoading READ provincesLoading NOTIFY provincesLoadingChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)

  public:
    CreateOrEditHospitalViewModel(std::optional<HospitalResponseEntity> hospital,
                                  HospitalSubmit submit, RespHandler onResult,
                                  QObject* parent = nullptr);

    bool editMode() const { return hospital_.has_value(); }
    QString title() const;
    QString name() const { return name_; }
    QString areaName() const { return areaName_; }
    QString address() const { return address_; }
    QString introduction() const { return introduction_; }
    QString cover() const { return cover_; }
    QUrl coverUrl() const;
    QString provinceText() const;
    QString cityText() const;
    bool hasProvince() const { return province_.has_value(); }
    bool hasCity() const { return city_.has_value(); }
    RowListModel* provinces() { return &provinces_; }
    RowListModel* cities() { return &cities_; }
    bool provincesLoading() const { return provincesLoading_; }
    bool submitting() const { return submitting_; }

    void setName(const QString& name);
    void setAreaName(const QString& areaName);
    void setAddress(const QString& address);
    void setIntroduction(const QString& introduction);

    // Field validation: the error text, or "" when the text is fine. The
    // campus never fails; validating it empty makes the campus "主院区".
    Q_INVOKABLE QString nameError(const QString& text) const;
    Q_INVOKABLE QString validateAreaName(const QString& text);
    Q_INVOKABLE QString addressError(const QString& text) const;
    Q_INVOKABLE QString introductionError(const QString& text) const;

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

    // Validates, uploads a local cover, then submits. False when it stopped
    // before sending (the reason is on screen).
    Q_INVOKABLE bool submit();

  signals:
    void changed();
    void provincesLoadingChanged();
    void submittingChanged();

  private:
    void refreshCities();
    void setSubmitting(bool submitting);
    void send(const QString& coverAddress);
    void coverFailed();

    AuthedHttpClient client_;
    NoAuthedHttpClient publicClient_;
    std::optional<HospitalResponseEntity> hospital_;
    HospitalSubmit submit_;
    RespHandler onResult_;

    QString name_;
    QString areaName_;
    QString address_;
    QString introduction_;
    QString cover_;
    // Only a picked file is uploaded; the hospital's own cover (an address
    // or a stored picture name) is not.
    bool coverIsLocalFile_ = false;

    QList<ProvinceAndCityRespondEntity> provinceList_;
    std::optional<ProvinceAndCityRespondEntity> province_;
    std::optional<ProvinceAndCityRespondCities> city_;
    RowListModel provinces_{{"name", "chosen"}};
    RowListModel cities_{{"name", "chosen"}};
    bool provincesLoading_ = false;
    int provinceRequest_ = 0;
    bool submitting_ = false;
};

}  // namespace agent
