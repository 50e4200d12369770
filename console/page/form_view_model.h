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
#include <QString>
#include <exception>

#include "core/pending.h"
#include "network/resp.h"
#include "page/form_field.h"
#include "page/page_log.h"
#include "page/resp_handler.h"

#include <QUrl>

namespace agent {

class FormViewModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)
    // The user changed a field and did not submit it: leaving asks first.
    Q_PROPERTY(bool dirty READ dirty NOTIFY dirtyChanged)

  public:
    bool submitting() const { return submitting_; }
    bool hasLeft() const { return left_; }
    bool dirty() const;

    // The user left the form (the back action, the sheet starting to close).
    Q_INVOKABLE void leave();
    // The sheet closed: the form leaves and goes away.
    Q_INVOKABLE void discard();

  signals:
    void submittingChanged();
    void dirtyChanged();
    // A successful submit: the sheet closes (a full-page form is popped).
    void closeRequested();

  protected:
    FormViewModel(RespHandler onResult, QObject* parent);

    FormField* addField(const QString& text, FormField::Validator validator);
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

  private:
    void setSubmitting(bool submitting);
    void close();

    RespHandler onResult_;
    QList<FormField*> fields_;
    bool submitting_ = false;
    bool succeeded_ = false;
    bool left_ = false;
};

// Pushes a full-page form onto the navigator; the form leaves as soon as its
// page is popped (its exit transition still shows it).
void openFormPage(const QUrl& source, FormViewModel* form);

// Runs a commit callable; an exception becomes a failed Pending.
template <typename Start>
Pending<Resp> startCommit(Start start) {
    try {
        return start();
    } catch (const std::exception& error) {
        return Pending<Resp>::failed(QString::fromUtf8(error.what()));
    }
}

template <class T, class Commit>
void FormViewModel::commitAfter(const Pending<T>& first, const QString& firstFailure,
                                Commit commit) {
    Promise<Resp> sent;
    first.handle(
        this,
        [this, sent, commit](const T& value) {
            if (left_) return setSubmitting(false);
            startCommit([&] { return commit(value); }).forwardTo(sent);
        },
        [this, firstFailure](const QString& error) {
            qCCritical(lcPage).noquote() << "preparing a submit failed:" << error;
            abandonCommit(firstFailure);
        });
    finishCommit(sent.pending());
}

}  // namespace agent
