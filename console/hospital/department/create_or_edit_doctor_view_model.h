// The bottom-sheet form that adds a doctor to a department or edits one.
// The details page hands in the request (`submit`, adding without a doctor
// id and editing with one) and the handler of its answer.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "entity/department_respond_doctors.h"
#include "hospital/resp_handler.h"
#include "network/pending.h"
#include "network/resp.h"

namespace agent {

// fee in hundredths of a yuan; doctorId none when adding.
using DoctorSubmit = std::function<Pending<Resp>(
    const QString& hospitalId, const QString& departmentId, const QString& name, qint64 fee,
    const std::optional<QString>& doctorId)>;

class CreateOrEditDoctorViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the hospital details page")

    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    // The fee as typed, in yuan.
    Q_PROPERTY(QString feeText READ feeText WRITE setFeeText NOTIFY changed)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)

  public:
    CreateOrEditDoctorViewModel(QString hospitalId, QString departmentId,
                                std::optional<DepartmentRespondDoctors> doctor, DoctorSubmit submit,
                                RespHandler onResult, QObject* parent = nullptr);

    QString heading() const;
    QString name() const { return name_; }
    void setName(const QString& name);
    QString feeText() const { return feeText_; }
    void setFeeText(const QString& feeText);
    bool submitting() const { return submitting_; }

    Q_INVOKABLE QString nameError(const QString& text) const;
    Q_INVOKABLE QString feeError(const QString& text) const;
    // False when a field fails its check (nothing is sent).
    Q_INVOKABLE bool submit();
    // The sheet was closed: the form goes away; a request still running
    // reaches the details page's handler only.
    Q_INVOKABLE void discard();

  signals:
    void changed();
    void submittingChanged();
    // A successful submit: the sheet closes.
    void closeRequested();

  private:
    QString hospitalId_;
    QString departmentId_;
    std::optional<DepartmentRespondDoctors> doctor_;
    DoctorSubmit submit_;
    RespHandler onResult_;
    QString name_;
    QString feeText_;
    bool submitting_ = false;
};

}  // namespace agent
