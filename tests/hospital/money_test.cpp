// The money helper: yuan texts typed into forms, their exact cents, and the
// fee text shown when a form opens.
#include "money/money.h"

#include <QTest>

#include "hospital/department/create_or_edit_doctor_view_model.h"
#include "page/form_field.h"
#include "test_main.h"

using namespace agent;

namespace {

// Shown for empty text and for blanks alone; the next message is for text that is no number. The
// last one covers numbers that come to no cents, are negative or do not fit in 64-bit cents.
const QString kEmpty = QStringLiteral("请输入医生挂号费");
const QString kNotANumber = QStringLiteral("请输入服务费用。如：200，199.98等");
const QString kOutOfRange = QStringLiteral("请输入正确的服务费用。如：200，199.98等");

// The doctor form maps each check to its own message.
QString doctorFeeError(const QString& text) {
    // With no doctor passed in, this is the form for adding one. A new form for each call keeps an
    // error from one row out of the next.
    CreateOrEditDoctorViewModel form("h", "d", std::nullopt, {}, {});
    form.feeField()->edit(text);
    return form.feeField()->error();
}

}  // namespace

// QTest runs each slot once per row of the slot of the same name ending in _data. Typed text is
// checked through the doctor form and through the money functions, so a change in either one shows
// up here.
class MoneyTest : public QObject {
    Q_OBJECT

  private slots:
    // The two expectations are independent: a text can convert to cents and still be refused by
    // the form, as "-5" does with -500 cents.
    void typedAmounts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");  // of the doctor form; "" when accepted
        // Because -1 marks a failed conversion, no row here can expect a real amount of minus one
        // cent.
        QTest::addColumn<qint64>("cents");   // -1: no conversion expected

        QTest::newRow("199.98") << "199.98"
                                << "" << qint64(19998);
        // In binary floating point 0.29 * 100 comes out just below 29, so cutting that product to
        // an integer would give 28. The expected 29 needs a conversion that works on the decimal
        // digits or corrects for this.
        QTest::newRow("0.29") << "0.29"
                              << "" << qint64(29);
        QTest::newRow("19.99") << "19.99"
                               << "" << qint64(1999);
        // The third decimal is cut, not rounded: rounding 1.999 would give 200 cents instead of
        // 199.
        QTest::newRow("1.999 drops the rest") << "1.999"
                                              << "" << qint64(199);
        QTest::newRow("0.01 is one cent") << "0.01"
                                          << "" << qint64(1);
        QTest::newRow("200.0") << "200.0"
                               << "" << qint64(20000);
        QTest::newRow("exponent") << "1e2"
                                  << "" << qint64(10000);
        // The exponent is applied before the cents are taken: 12345e-2 is 123.45 yuan, hence 12345
        // cents.
        QTest::newRow("negative exponent") << "12345e-2"
                                           << "" << qint64(12345);
        QTest::newRow("white space around") << " 8.5\t"
                                            << "" << qint64(850);
        // The money helper reads every 64-bit amount; the form refuses what
        // the back end would.
        QTest::newRow("largest fee") << "999999.99"
                                     << "" << qint64(99999999);
        QTest::newRow("one cent past the largest fee")
            << "1000000.00" << QStringLiteral("服务费用不能超过999999.99元") << qint64(100000000);
        // This is the largest qint64, 2^63 - 1. A double has 53 bits of precision and cannot hold
        // it exactly, so the conversion must not pass through one.
        QTest::newRow("largest cents")
            << "92233720368547758.07" << QStringLiteral("服务费用不能超过999999.99元")
            << qint64(9223372036854775807);
        // Zero converts without trouble, but the form wants at least one cent. The next two rows
        // reach the same refusal because their digits below a cent are dropped first: 0.0099
        // becomes 0 cents, not 1.
        QTest::newRow("0") << "0" << kOutOfRange << qint64(0);
        QTest::newRow("0.001") << "0.001" << kOutOfRange << qint64(0);
        QTest::newRow("0.0099") << "0.0099" << kOutOfRange << qint64(0);
        QTest::newRow("negative") << "-5" << kOutOfRange << qint64(-500);
        QTest::newRow("1e30 is too large") << "1e30" << kOutOfRange << qint64(-1);
        // One cent more no longer fits in qint64, so the conversion gives nothing, and the form's
        // message changes from the fee limit to the general range message.
        QTest::newRow("one past the largest cents")
            << "92233720368547758.08" << kOutOfRange << qint64(-1);
        // The exponent itself is larger than a 32-bit int can hold. Upwards that means no
        // conversion; downwards, in the next row, the amount is simply 0 cents.
        QTest::newRow("huge exponent") << "1e999999999999" << kOutOfRange << qint64(-1);
        QTest::newRow("tiny exponent") << "5e-999999999999" << kOutOfRange << qint64(0);
        QTest::newRow("empty") << "" << kEmpty << qint64(-1);
        QTest::newRow("blank") << "   " << kEmpty << qint64(-1);
        // The whole text has to be a number; leading digits followed by something else are not
        // enough.
        QTest::newRow("12元") << "12元" << kNotANumber << qint64(-1);
        QTest::newRow("NaN") << "NaN" << kNotANumber << qint64(-1);
        QTest::newRow("inf") << "inf" << kNotANumber << qint64(-1);
        QTest::newRow("Infinity") << "-Infinity" << kNotANumber << qint64(-1);
        QTest::newRow("exponent without digits") << "1e" << kNotANumber << qint64(-1);
        QTest::newRow("two points") << "1.2.3" << kNotANumber << qint64(-1);
        QTest::newRow("hexadecimal") << "0x10" << kNotANumber << qint64(-1);
        QTest::newRow("full-width digits") << "１２" << kNotANumber << qint64(-1);
    }
    void typedAmounts() {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QFETCH(qint64, cents);
        QCOMPARE(doctorFeeError(text), error);
        const std::optional<qint64> converted = money::yuanTextToCents(text);
        if (cents == -1) {
            // If a value came back after all, it is printed with the failure; value_or only keeps
            // the message expression valid when there is none.
            QVERIFY2(!converted, qPrintable(QString::number(converted.value_or(0))));
        } else {
            // QVERIFY leaves the slot when it fails, so the next line dereferences only a filled
            // optional.
            QVERIFY(converted);
            QCOMPARE(*converted, cents);
        }
    }

    void feeTexts_data() {
        QTest::addColumn<double>("yuan");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0.0 << "0.0";
        QTest::newRow("200") << 200.0 << "200.0";
        QTest::newRow("199.98") << 199.98 << "199.98";
        QTest::newRow("0.29") << 0.29 << "0.29";
        // Large amounts must not switch to exponent form, and a whole amount still carries one
        // decimal.
        QTest::newRow("1e21 stays decimal") << 1e21 << "1000000000000000000000.0";
    }
    void feeTexts() {
        QFETCH(double, yuan);
        QFETCH(QString, text);
        QCOMPARE(money::formatFee(yuan), text);
        // What is shown reads back as the same amount.
        QCOMPARE(money::parseYuan(text), std::optional<double>(yuan));
    }

    // While an amount is typed finer than cents, the form says what it saves.
    void savedAmountNotes_data() {
        // An empty note means that none is shown, either because nothing is cut off or because the
        // text is no amount.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("note");
        const QString saved = QStringLiteral("将保存为 ￥");
        // Written digits count, even a trailing zero: 0.080 equals 0.08 but has three decimals, so
        // the note appears.
        QTest::newRow("80 typed after 0.0") << "0.080" << saved + "0.08";
        QTest::newRow("199 typed after 0.0") << "0.0199" << saved + "0.01";
        QTest::newRow("1.999 drops the rest") << "1.999" << saved + "1.99";
        QTest::newRow("a free stage") << "0.001" << saved + "0.00";
        // The exponent shifts the count of decimals: 12345e-4 is 1.2345, four decimals, and is cut
        // to 1.23. In contrast 1.5e-1 is 0.15, two decimals, and gets no note.
        QTest::newRow("exponent finer than cents") << "12345e-4" << saved + "1.23";
        QTest::newRow("thousands") << "123456.789" << saved + "123456.78";
        QTest::newRow("two decimals") << "199.98"
                                      << "";
        QTest::newRow("one decimal") << "0.0"
                                     << "";
        QTest::newRow("whole") << "80"
                               << "";
        QTest::newRow("exponent to cents") << "1.5e-1"
                                           << "";
        QTest::newRow("not a number") << "0.0.80"
                                      << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void savedAmountNotes() {
        QFETCH(QString, text);
        QFETCH(QString, note);
        CreateOrEditDoctorViewModel form("h", "d", std::nullopt, {}, {});
        // With everything selected on focus, typing replaces the prefilled text instead of adding
        // to it, which is how texts like "0.080" come about.
        QVERIFY(form.feeField()->selectsAllOnFocus());
        form.feeField()->edit(text);
        QCOMPARE(form.feeField()->note(), note);
    }

    void centTexts_data() {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("text");
        QTest::newRow("one cent") << qint64(1) << "0.01";
        QTest::newRow("nothing") << qint64(0) << "0.00";
        QTest::newRow("ten cents") << qint64(10) << "0.10";
        QTest::newRow("199.99") << qint64(19999) << "199.99";
        // Integer division of -5 by 100 gives 0 and loses the sign, so the minus has to be written
        // separately.
        QTest::newRow("negative") << qint64(-5) << "-0.05";
        // The smallest qint64 has no positive counterpart in the same type; negating it before
        // formatting would overflow.
        QTest::newRow("most negative")
            << std::numeric_limits<qint64>::min() << "-92233720368547758.08";
    }
    void centTexts() {
        QFETCH(qint64, cents);
        QFETCH(QString, text);
        QCOMPARE(money::formatCents(cents), text);
    }

    void nonFiniteFeesShowNothing() {
        QCOMPARE(money::formatFee(std::numeric_limits<double>::quiet_NaN()), QString());
        QCOMPARE(money::formatFee(std::numeric_limits<double>::infinity()), QString());
    }

    // The doctor form starts from the stored fee text.
    void doctorFormStartsWithTheStoredFee_data() {
        QTest::addColumn<QString>("feeText");
        QTest::addColumn<QString>("shown");
        QTest::newRow("200") << "200"
                             << "200.0";
        QTest::newRow("199.98") << "199.98"
                                << "199.98";
        // A stored text that cannot be read as an amount falls back to the same "0.0" that an
        // empty adding form starts with.
        QTest::newRow("unreadable") << "免费"
                                    << "0.0";
    }
    void doctorFormStartsWithTheStoredFee() {
        QFETCH(QString, feeText);
        QFETCH(QString, shown);
        DepartmentRespondDoctors doctor;
        doctor.id = QStringLiteral("doc");
        doctor.name = QStringLiteral("王医生");
        // The numeric fee stays 0 in every row while the text varies, so the expected 200.0 can
        // only come from feeText.
        doctor.fee = qint64(0);
        doctor.feeText = feeText;
        const CreateOrEditDoctorViewModel form("h", "d", doctor, {}, {});
        QCOMPARE(form.feeText(), shown);
        const CreateOrEditDoctorViewModel adding("h", "d", std::nullopt, {}, {});
        QCOMPARE(adding.feeText(), QStringLiteral("0.0"));
    }
};

AGENT_TEST_MAIN(MoneyTest, Core)
#include "money_test.moc"
