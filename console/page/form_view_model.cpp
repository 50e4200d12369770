#include "page/form_view_model.h"

#include <algorithm>

#include <QPointer>

#include "navigator.h"
#include "ui/snack_bar_service.h"

namespace agent {

FormViewModel::FormViewModel(RespHandler onResult, QObject* parent)
    : QObject(parent), onResult_(std::move(onResult)) {}

FormField* FormViewModel::addField(const QString& text, FormField::Validator validator) {
    auto* field = new FormField(text, std::move(validator), this);
    fields_.append(field);
    connect(field, &FormField::textChanged, this, &FormViewModel::dirtyChanged);
    return field;
}

bool FormViewModel::dirty() const {
    // A form that saved has nothing left to lose.
    if (succeeded_) return false;
    return choicesChanged() || std::any_of(fields_.begin(), fields_.end(),
                                           [](const FormField* field) { return field->changed(); });
}

bool FormViewModel::validateAll() {
    bool valid = true;
    for (FormField* field : fields_) valid = field->validate() && valid;
    return valid;
}

void FormViewModel::leave() {
    left_ = true;
}

void FormViewModel::discard() {
    leave();
    deleteLater();
}

bool FormViewModel::beginCommit() {
    if (submitting_ || succeeded_ || left_) return false;
    setSubmitting(true);
    return true;
}

void FormViewModel::abandonCommit(const QString& snackBar) {
    setSubmitting(false);
    showSnackBar(snackBar);
}

void FormViewModel::finishCommit(const Pending<Resp>& commit) {
    // Not tied to the form: the opener hears the answer even after the form
    // was closed.
    QPointer<FormViewModel> self(this);
    const bool showsSuccess = showsSuccessMessage();
    commit.handle(
        nullptr,
        [self, onResult = onResult_, showsSuccess](const Resp& resp) {
            if (onResult) onResult(resp);
            if (self) {
                self->succeeded_ = resp.success;
                if (resp.success) emit self->dirtyChanged();
                self->setSubmitting(false);
                if (resp.success && !self->left_) self->close();
            }
            if (!resp.success || showsSuccess) showSnackBar(resp.message);
        },
        [self](const QString& error) {
            qCCritical(lcPage).noquote() << "submitting a form failed:" << error;
            if (self) self->setSubmitting(false);
            showSnackBar(Resp::busy().message);
        });
}

void FormViewModel::setSubmitting(bool submitting) {
    if (submitting_ == submitting) return;
    submitting_ = submitting;
    emit submittingChanged();
}

void FormViewModel::setUploadPercent(int percent) {
    if (uploadPercent_ == percent) return;
    uploadPercent_ = percent;
    emit uploadPercentChanged();
}

void FormViewModel::close() {
    emit closeRequested();
    // A full-page form leaves the navigator; a sheet's form is not on it.
    if (Navigator* navigator = Navigator::mounted()) navigator->popPage(this, QVariant(true));
}

void openFormPage(const QUrl& source, FormViewModel* form) {
    Navigator* navigator = Navigator::mounted();
    if (!navigator) {
        delete form;
        return;
    }
    navigator->pushPage(source, form).onValue(form, [form](const QVariant&) { form->leave(); });
}

}  // namespace agent
