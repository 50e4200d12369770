// The base of every form: its fields, validation of all of them in C++, and
// the one way a submit ends. The opener hands in the commit operation and
// the handler of its answer (onResult).
//
// Press policy: one commit at a time. A press while a commit runs, after a
// commit succeeded, or after the form was left sends nothing, so a double
// click never creates an item twice. Leaving a form sends nothing from then
// on, whatever is in flight (a picture upload, say); a commit already sent
// still reaches onResult.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <exception>

#include "core/pending.h"
#include "network/http_transport.h"
#include "network/resp.h"
#include "page/form_field.h"
#include "page/page_log.h"
#include "page/resp_handler.h"
#include "page/send_action.h"

namespace agent {

class FormViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a form page or sheet makes its own")

    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)
    // The submit button's press policy and busy state.
    Q_PROPERTY(agent::SendAction* submitAction READ submitAction CONSTANT)
    // The user changed a field and did not submit it: leaving asks first.
    Q_PROPERTY(bool dirty READ dirty NOTIFY dirtyChanged)
    // How much of the pictures uploading before a submit has gone out, 0 to
    // 100; -1 while no upload runs.
    Q_PROPERTY(int uploadPercent READ uploadPercent NOTIFY uploadPercentChanged)
    // What the form is called: the title of the sheet that shows it.
    Q_PROPERTY(QString heading READ heading CONSTANT)

  public:
    virtual QString heading() const { return {}; }
    bool submitting() const { return submit_->busy(); }
    bool hasLeft() const { return submit_->hasLeft(); }
    SendAction* submitAction() const { return submit_; }
    bool dirty() const;
    int uploadPercent() const { return uploadPercent_; }

    // The user left the form (the back action, the sheet starting to close).
    Q_INVOKABLE void leave();
    // The sheet closed: the form leaves and goes away.
    Q_INVOKABLE void discard();
    // Sends the form when its fields pass; false when nothing was sent.
    Q_INVOKABLE virtual bool submit() { return false; }

  signals:
    void submittingChanged();
    void dirtyChanged();
    void uploadPercentChanged();
    // A successful submit: the sheet closes (a full-page form is popped).
    void closeRequested();

  protected:
    FormViewModel(RespHandler onResult, QObject* parent);

    FormField* addField(const QString& text, FormField::Validator validator);
    // A yuan amount: selected on focus, with a note of the cents it saves
    // while it is typed finer than cents.
    FormField* addAmountField(const QString& text, FormField::Validator validator);
    // Inputs other than fields (a pill, a chosen plan, pictures) that the
    // user changed: a form with such inputs says so here and emits
    // dirtyChanged() when they change.
    virtual bool choicesChanged() const { return false; }
    // Whether a successful commit shows the answer's message (a failed one
    // always does); a form whose opener tells of the success says false.
    virtual bool showsSuccessMessage() const { return true; }
    // Every field shows its error; true when all pass.
    bool validateAll();

    // Starts a commit when the press policy allows one.
    bool beginCommit();
    // Ends a begun commit before anything was sent; `snackBar` says why.
    void abandonCommit(const QString& snackBar);
    // The end of a begun commit: onResult hears the answer; a success closes
    // the form and ends its submits; the answer's message shows either way.
    // A commit that ends with an error shows "系统繁忙".
    void finishCommit(const Pending<Resp>& commit);
    // Runs `commit(value)` once `first` has its value, unless the form was
    // left meanwhile; a failed `first` abandons with `firstFailure`. Upload
    // then submit.
    template <class T, class Commit>
    void commitAfter(const Pending<T>& first, const QString& firstFailure, Commit commit);
    // Starts an upload, `start(progress)`, and shows its progress in
    // uploadPercent until it ends either way. Large pictures take a while:
    // the form shows how far they are instead of a bare spinner.
    template <class Start>
    auto showUploadProgress(Start start) -> std::invoke_result_t<Start, UploadProgress>;

  private:
    FormField* adopt(FormField* field);
    void setUploadPercent(int percent);
    void close();

    RespHandler onResult_;
    QList<FormField*> fields_;
    SendAction* submit_;
    int uploadPercent_ = -1;
};

// Pushes a full-page form onto the navigator; the form leaves as soon as its
// page is popped (its exit transition still shows it).
void openFormPage(const QUrl& source, FormViewModel* form);

template <class T, class Commit>
void FormViewModel::commitAfter(const Pending<T>& first, const QString& firstFailure,
                                Commit commit) {
    Promise<Resp> sent;
    first.handle(
        this,
        [this, sent, commit](const T& value) {
            if (hasLeft()) return submit_->abandon();
            startSend([&] { return commit(value); }).forwardTo(sent);
        },
        [this, firstFailure](const QString& error) {
            qCCritical(lcPage).noquote() << "preparing a submit failed:" << error;
            abandonCommit(firstFailure);
        });
    finishCommit(sent.pending());
}

template <class Start>
auto FormViewModel::showUploadProgress(Start start) -> std::invoke_result_t<Start, UploadProgress> {
    setUploadPercent(0);
    QPointer<FormViewModel> self(this);
    auto upload = start([self](qint64 sent, qint64 total) {
        if (!self || total <= 0 || sent < 0) return;
        // Never backwards: a late report of fewer bytes is no news.
        const int percent = static_cast<int>(qMin(sent, total) * 100 / total);
        if (percent > self->uploadPercent_) self->setUploadPercent(percent);
    });
    upload.handle(
        this, [this](const auto&) { setUploadPercent(-1); },
        [this](const QString&) { setUploadPercent(-1); });
    return upload;
}

}  // namespace agent
