// Text limits as the back end counts them: in characters, that is Unicode
// code points, so a Chinese character and an emoji outside the basic plane
// are one each (QString::size() would count such an emoji twice). The
// fields refuse input past their limit with limitEdit; their counters and
// the forms' checks count with characterCount.
#pragma once

#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <QVariantMap>

namespace agent {

// The characters of a text; a lone surrogate counts as one.
int characterCount(const QString& text);

// What a field that takes at most `limit` characters keeps of an edit that
// turned `before` into `after`, the cursor standing at `cursor` in `after`.
// The field applies it by replacing [start, end) of `after` with
// `replacement`, which leaves `text` and puts the cursor at `cursor`.
struct LimitedEdit {
    QString text;
    int cursor = 0;
    int start = 0;
    int end = 0;
    QString replacement;
    bool changed() const { return start != end || !replacement.isEmpty(); }
};

// An edit within the limit, or one that only removes text, stays as it is.
// Otherwise only as much of the inserted text as fits goes in where it was
// inserted; when nothing fits, the text stays as it was before the edit.
// Text already there is never dropped, and a character is never split.
LimitedEdit limitEdit(const QString& before, const QString& after, int cursor, int limit);

// The two functions for the QML fields.
class TextLimit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

  public:
    explicit TextLimit(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE int count(const QString& text) const { return characterCount(text); }
    // {changed, text, cursor, start, end, replacement}: see limitEdit.
    Q_INVOKABLE QVariantMap fit(const QString& before, const QString& after, int cursor,
                                int limit) const;
};

}  // namespace agent
