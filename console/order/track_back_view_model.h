// The express-number dialog of the return page ("请输入需寄回的快递单号"):
// one field, checked as the user types, sent with commitTrackBack.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>

#include "network/authed_http_client.h"
#include "page/form_field.h"

namespace agent {

class TrackBackViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the order's details")
    Q_PROPERTY(agent::FormField* expressNumber READ expressNumber CONSTANT)

  public:
    explicit TrackBackViewModel(QString orderId, QObject* parent = nullptr);

    FormField* expressNumber() { return expressNumber_; }

    // "提交": an empty field shows its error and sends nothing. A press while
    // the number is on its way sends nothing more (a double click must not
    // send it twice); the answer's message shows in a snack bar.
    Q_INVOKABLE void submit();

  signals:
    // The back end took the number: the dialog closes with true.
    void accepted();

  private:
    AuthedHttpClient client_;
    const QString orderId_;
    FormField* expressNumber_;
    bool sending_ = false;
};

}  // namespace agent
