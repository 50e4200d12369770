/*
 * Runs one text field for either an inquiry's question or its result, with the kind fixed at
 * construction choosing the wording, the starting text and the request. submit checks the field,
 * sends its text with the flow id and emits accepted once the answer is reported as a success.
 */
#include "order/consult_text_view_model.h"

#include "page/sheet_answer.h"

namespace agent {

ConsultTextViewModel::ConsultTextViewModel(Kind kind, QString flowId, QString startingText,
                                           QObject* parent)
    : QObject(parent), kind_(kind), flowId_(std::move(flowId)) {
    // hint reads kind_, which the initializer list has set by now. The text is captured by value,
    // so the check does not depend on this object.
    const QString emptyError = hint();
    content_ = new FormField(
        kind == Kind::Result ? QString() : std::move(startingText),
        [emptyError](const QString& text) { return text.isEmpty() ? emptyError : QString(); },
        this);
}

QString ConsultTextViewModel::title() const {
    return kind_ == Kind::Question ? QStringLiteral("请输入问诊问题")
                                   : QStringLiteral("请输入问诊结果");
}

QString ConsultTextViewModel::label() const {
    return kind_ == Kind::Question ? QStringLiteral("问诊问题") : QStringLiteral("问诊结果");
}

QString ConsultTextViewModel::hint() const {
    return title();
}

void ConsultTextViewModel::submit() {
    // Readiness is tested first, so a press while submit_ is not ready leaves the field's error
    // state alone.
    if (!submit_.ready() || !content_->validate()) return;
    const QString text = content_->text();
    if (text.isEmpty()) return;
    const auto sent = submit_.send([&] {
        return kind_ == Kind::Question ? client_.commitQuestion(flowId_, text)
                                       : client_.consultationResult(flowId_, text);
    });
    if (sent) reportSheetAnswer(this, *sent, [this] { emit accepted(); });
}

}  // namespace agent
