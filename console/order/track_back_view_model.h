// The express-number dialog of the return page ("请输入需寄回的快递单号"):
// one field, checked as the user types, sent with commitTrackBack.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>

#include "network/authed_http_client.h"
#include "page/form_field.h"
#include "page/send_action.h"

namespace agent {

class TrackBackViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the order's details")
    Q_PROPERTY(agent::FormField* expressNumber READ expressNumber CONSTANT)
    Q_PROPERTY(agent::SendAction* submitAction READ submitAction CONSTANT)

  public:
    explicit TrackBackViewModel(QString orderId, QObject* parent = nullptr);

    FormField* expressNumber() { return expressNumber_; }
    SendAction* submitAction() { return &submit_; }

    // "提交": an empty field shows its error and sends nothing. The number
    // goes once (submitAction's press policy); the answer's message shows in
    // a snack bar.
    Q_INVOKABLE void submit();

  signals:
    // The back end took the number: the dialog closes with true.
    void accepted();

  private:
    AuthedHttpClient client_;
    const QString orderId_;
    FormField* expressNumber_;
    SendAction submit_;
};

}  // namespace agent
