/*
 * Carries a form from its fields to the answer of its commit. A commit is first claimed on
 * submit_, then either abandoned before sending or handed to finishCommit(), which tells the
 * opener, settles submit_ and closes the form on success. Whether leaving loses input depends on
 * the fields, choicesChanged() and submit_ together, so changes of the fields and of submit_ are
 * passed on as dirtyChanged.
 */
#include "page/form_view_model.h"

#include <QPointer>
#include <algorithm>

#include "navigator.h"
#include "page/validators.h"
#include "ui/snack_bar_service.h"

namespace agent {

FormViewModel::FormViewModel(RespHandler onResult, QObject* parent)
    : QObject(parent), onResult_(std::move(onResult)), submit_(new SendAction(this)) {
    connect(submit_, &SendAction::changed, this, &FormViewModel::submittingChanged);
    connect(submit_, &SendAction::changed, this, &FormViewModel::dirtyChanged);
}

FormField* FormViewModel::addField(const QString& text, FormField::Validator validator) {
    return adopt(new FormField(text, std::move(validator), this));
}

FormField* FormViewModel::addAmountField(const QString& text, FormField::Validator validator) {
    return adopt(FormField::amount(text, std::move(validator), validators::savedAmountNote, this));
}

FormField* FormViewModel::adopt(FormField* field) {
    fields_.append(field);
    connect(field, &FormField::textChanged, this, &FormViewModel::dirtyChanged);
    return field;
}

bool FormViewModel::dirty() const {
    // A form that saved has nothing left to lose.
    if (submit_->succeeded()) return false;
    return choicesChanged() || std::any_of(fields_.begin(), fields_.end(),
                                           [](const FormField* field) { return field->changed(); });
}

bool FormViewModel::validateAll() {
    bool valid = true;
    // validate() stands left of && so that it runs for each field. With valid on the left, the
    // fields after the first failure would be skipped and show no error.
    for (FormField* field : fields_) valid = field->validate() && valid;
    return valid;
}

void FormViewModel::leave() {
    submit_->leave();
}

void FormViewModel::discard() {
    // The deletion waits for the event loop, so a handler of this form that called discard() can
    // still return.
    leave();
    deleteLater();
}

bool FormViewModel::beginCommit() {
    return submit_->claim();
}

void FormViewModel::abandonCommit(const QString& snackBar) {
    submit_->abandon();
    showSnackBar(snackBar);
}

void FormViewModel::finishCommit(const Pending<Resp>& commit) {
    // Not tied to the form: the opener hears the answer even after the form
    // was closed.
    QPointer<FormViewModel> self(this);
    // Read while the form exists: the answer may come after it is deleted, when the virtual method
    // can no longer be called.
    const bool showsSuccess = showsSuccessMessage();
    commit.handle(
        nullptr,
        [self, onResult = onResult_, showsSuccess](const Resp& resp) {
            // The opener's handler runs before self is tested, so a form deleted by that handler
            // is noticed.
            if (onResult) onResult(resp);
            if (self) {
                // A form that was left still learns how its commit ended, but it does not ask to
                // be closed a second time.
                const bool left = self->hasLeft();
                self->submit_->finish(resp.success);
                if (resp.success && !left) self->close();
            }
            if (!resp.success || showsSuccess) showSnackBar(resp.message);
        },
        [self](const QString& error) {
            qCCritical(lcPage).noquote() << "submitting a form failed:" << error;
            if (self) self->submit_->finish(false);
            showSnackBar(Resp::busy().message);
        });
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
    // The form is consumed either way: without a navigator it is deleted here, so the caller must
    // not use the pointer after this call.
    if (!navigator) {
        delete form;
        return;
    }
    navigator->pushPage(source, form).onValue(form, [form](const QVariant&) { form->leave(); });
}

}  // namespace agent
