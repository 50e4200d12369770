/*
 * Holds a field's text, its baseline and its error: edits by the user are stored and checked,
 * while changes by code move the baseline and are stored unchecked.
 */
#include "page/form_field.h"

namespace agent {

FormField::FormField(QString text, Validator validator, QObject* parent)
    : QObject(parent), text_(std::move(text)), baseline_(text_), validator_(std::move(validator)) {}

FormField* FormField::amount(QString text, Validator validator, Note note, QObject* parent) {
    auto* field = new FormField(std::move(text), std::move(validator), parent);
    field->note_ = std::move(note);
    field->selectsAllOnFocus_ = true;
    return field;
}

void FormField::edit(const QString& text) {
    store(text);
    validate();
}

void FormField::setText(const QString& text) {
    // The baseline moves before store() emits, so a listener that reads changed() during
    // textChanged sees an unmodified field.
    baseline_ = text;
    store(text);
}

void FormField::store(const QString& text) {
    if (text_ == text) return;
    text_ = text;
    emit textChanged();
}

bool FormField::validate() {
    const QString error = validator_ ? validator_(text_) : QString();
    // The first check emits even when the error stays empty, because touched is announced through
    // errorChanged too.
    if (error != error_ || !touched_) {
        error_ = error;
        touched_ = true;
        emit errorChanged();
    }
    return error_.isEmpty();
}

}  // namespace agent
