// The two text dialogs of an inquiry order: the consultation question
// (AddConsultDialog, "请输入问诊问题") and the consultation result
// (AddConsultResultDialog, "请输入问诊结果"). One multi-line field, checked
// as the user types, sent with commitQuestion or consultationResult.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>

#include "network/authed_http_client.h"
#include "page/form_field.h"
#include "page/send_action.h"

namespace agent {

class ConsultTextViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the inquiry order's details")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QString hint READ hint CONSTANT)
    Q_PROPERTY(int maximumLines READ maximumLines CONSTANT)
    Q_PROPERTY(agent::FormField* content READ content CONSTANT)
    Q_PROPERTY(bool isResult READ isResult CONSTANT)
    Q_PROPERTY(agent::SendAction* submitAction READ submitAction CONSTANT)

  public:
    enum class Kind { Question, Result };

    // `startingText`: what the field holds when it opens (a question may
    // start with the current one; a result starts empty).
    ConsultTextViewModel(Kind kind, QString flowId, QString startingText,
                         QObject* parent = nullptr);

    QString title() const;
    QString label() const;
    QString hint() const;
    static constexpr int maximumLines() { return 20; }
    FormField* content() { return content_; }
    bool isResult() const { return kind_ == Kind::Result; }
    SendAction* submitAction() { return &submit_; }

    // The check button: an empty field shows its error and sends nothing.
    // The text goes once (submitAction's press policy); the answer's message
    // shows in a snack bar.
    Q_INVOKABLE void submit();

  signals:
    // The back end took the text: the dialog closes with true.
    void accepted();

  private:
    AuthedHttpClient client_;
    const Kind kind_;
    const QString flowId_;
    FormField* content_;
    SendAction submit_;
};

}  // namespace agent
