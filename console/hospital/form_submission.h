// How the forms end a submit: the opener's handler always hears the answer
// (even after the form was closed), the form closes on success while it
// still exists, and the answer's message shows either way.
#pragma once

#include <QPointer>
#include <QString>
#include <exception>

#include "hospital/hospital_log.h"
#include "hospital/resp_handler.h"
#include "network/pending.h"
#include "network/resp.h"
#include "ui/snack_bar_service.h"

namespace agent {

// Runs the submit callable; an exception becomes a failed Pending.
template <typename Start>
Pending<Resp> startSubmission(Start start) {
    try {
        return start();
    } catch (const std::exception& error) {
        return Pending<Resp>::failed(QString::fromUtf8(error.what()));
    }
}

// `done(form, success)` runs only while the form exists.
template <typename Form, typename Done>
void finishFormSubmission(Form* form, const Pending<Resp>& pending, RespHandler onResult,
                          Done done) {
    QPointer<Form> self(form);
    pending.handle(
        nullptr,
        [self, onResult, done](const Resp& resp) {
            if (onResult) onResult(resp);
            if (self) done(self.data(), resp.success);
            showSnackBar(resp.message);
        },
        [self, done](const QString& error) {
            qCCritical(lcHospital).noquote() << "submitting the form failed:" << error;
            if (self) done(self.data(), false);
            showSnackBar(Resp::busy().message);
        });
}

}  // namespace agent
