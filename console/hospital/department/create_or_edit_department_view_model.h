// The bottom-sheet form that adds a department. The details page hands in
// the request (`submit`) and the handler of its answer.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <functional>

#include "hospital/resp_handler.h"
#include "network/pending.h"
#include "network/resp.h"

namespace agent {

using DepartmentSubmit =
    std::function<Pending<Resp>(const QString& hospitalId, const QString& name)>;

class CreateOrEditDepartmentViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the hospital details page")

    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)

  public:
    CreateOrEditDepartmentViewModel(QString hospitalId, DepartmentSubmit submit,
                                    RespHandler onResult, QObject* parent = nullptr);

    QString name() const { return name_; }
    void setName(const QString& name);
    bool submitting() const { return submitting_; }

    Q_INVOKABLE QString nameError(const QString& text) const;
    // False when the name is missing (nothing is sent).
    Q_INVOKABLE bool submit();
    // The sheet was closed: the form goes away; a request still running
    // reaches the details page's handler only.
    Q_INVOKABLE void discard();

  signals:
    void nameChanged();
    void submittingChanged();
    // A successful submit: the sheet closes.
    void closeRequested();

  private:
    QString hospitalId_;
    DepartmentSubmit submit_;
    RespHandler onResult_;
    QString name_;
    bool submitting_ = false;
};

}  // namespace agent
