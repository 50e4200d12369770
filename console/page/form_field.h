// One field of a form: its text, its validator and the error it shows. The
// form validates in C++; the QML field only shows `error` and hands every
// user edit to edit().
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <functional>

namespace agent {

class FormField : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its form")

    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    // True once the user edited the field or the form was submitted.
    Q_PROPERTY(bool touched READ touched NOTIFY errorChanged)
    // The user's edits left a text other than the one it started with: a
    // sheet or dialog asks before it drops them.
    Q_PROPERTY(bool modified READ changed NOTIFY textChanged)
    // A line under the box while there is no error: what the text will
    // become when it is not plain to see ("将保存为 ￥0.01"), or "".
    Q_PROPERTY(QString note READ note NOTIFY textChanged)
    // Focus selects the whole text, so typing replaces a starting "0.0"
    // instead of extending it.
    Q_PROPERTY(bool selectsAllOnFocus READ selectsAllOnFocus CONSTANT)

  public:
    // The error text for a text, or "" when it is fine.
    using Validator = std::function<QString(const QString&)>;
    // The note for a text, or "".
    using Note = std::function<QString(const QString&)>;

    FormField(QString text, Validator validator, QObject* parent);
    // An amount: focus selects it and a note says what will be saved.
    static FormField* amount(QString text, Validator validator, Note note, QObject* parent);

    QString text() const { return text_; }
    QString error() const { return error_; }
    bool touched() const { return touched_; }
    QString note() const { return note_ ? note_(text_) : QString(); }
    bool selectsAllOnFocus() const { return selectsAllOnFocus_; }

    // A change by the user: stored, then checked.
    Q_INVOKABLE void edit(const QString& text);
    // A change by code: stored as the field's unchanged text; the error
    // shows again once checked.
    void setText(const QString& text);
    // True when the user's edits left a text other than the one the form
    // started with (or code set last).
    bool changed() const { return text_ != baseline_; }
    // Marks the field touched and shows its error; true when it passes.
    Q_INVOKABLE bool validate();

  signals:
    void textChanged();
    void errorChanged();

  private:
    void store(const QString& text);

    QString text_;
    QString baseline_;
    Validator validator_;
    Note note_;
    bool selectsAllOnFocus_ = false;
    QString error_;
    bool touched_ = false;
};

}  // namespace agent
