// The forms' text fields hold the limits of the shared field-limit table,
// which the back end compiles too: every field's maximumLength reads a
// FieldLimits property (the table, exposed to QML), never a number of its
// own, and each property it reads exists.
#include <QtQml/qqmlextensionplugin.h>

#include <QDirIterator>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

#include "core/page_url.h"
#include "test_main.h"

Q_IMPORT_QML_PLUGIN(AgentConsolePlugin)

namespace {

struct LimitBinding {
    QString file;   // inside the module ("hospital/CreateOrEditHospital.qml")
    QString value;  // what maximumLength is bound to
};

// Every maximumLength binding of the module's QML, outside the shared
// components (whose own defaults and search box are no form fields).
QList<LimitBinding> limitBindings() {
    const QString root = QLatin1Char(':') + agent::pageUrl(u"").path();
    static const QRegularExpression binding(QStringLiteral(R"(^\s*maximumLength:\s*(.+?)\s*$)"),
                                            QRegularExpression::MultilineOption);
    QList<LimitBinding> found;
    QDirIterator files(root, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString file = path.mid(root.size());
        if (file.startsWith(QLatin1String("ui/"))) continue;
        QFile source(path);
        if (!source.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(source.readAll());
        for (const QRegularExpressionMatch& match : binding.globalMatch(text))
            found.append({file, match.captured(1)});
    }
    return found;
}

// What `expression` gives in QML, with the console's module imported.
QVariant evaluated(QQmlEngine& engine, const QString& expression) {
    QQmlComponent component(&engine);
    component.setData(
        ("import QtQml\nimport AgentConsole\nQtObject { property var value: " + expression + " }")
            .toUtf8(),
        QUrl());
    std::unique_ptr<QObject> object(component.create());
    return object ? object->property("value") : QVariant();
}

}  // namespace

class FieldLimitsTest : public QObject {
    Q_OBJECT

  private slots:
    void everyFormFieldReadsTheTable() {
        const QList<LimitBinding> bindings = limitBindings();
        // The forms of hospitals, departments, doctors, goods, packages,
        // inquiry-duration services, notices, orders and the sign-in page.
        QVERIFY2(bindings.size() >= 30, qPrintable(QString::number(bindings.size())));
        QStringList literal;
        for (const LimitBinding& binding : bindings) {
            if (!binding.value.startsWith(QLatin1String("FieldLimits.")))
                literal.append(binding.file + QStringLiteral(": ") + binding.value);
        }
        QVERIFY2(literal.isEmpty(), qPrintable(literal.join(QStringLiteral("; "))));
    }

    // A field bound to a property the table does not have would take texts
    // of any length.
    void everyBoundLimitExists() {
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        for (const LimitBinding& binding : limitBindings()) {
            const QVariant limit = evaluated(engine, binding.value);
            QVERIFY2(limit.isValid() && limit.toInt() > 0,
                     qPrintable(binding.file + QStringLiteral(": ") + binding.value));
        }
    }
};

AGENT_TEST_MAIN(FieldLimitsTest, Gui)
#include "field_limits_test.moc"
