/*
 * Checks the editors that open on the cells of a watch view, from single validator states up to
 * typed text that ends as an assignment in the engine. The first tests drive the line edits and
 * the combo box directly, through their setters or the "modelData" property. Later ones let
 * WatchDelegate create the editor from a model index, fill it and write the result back, and the
 * last test does so with a real WatchModel. Where an expected value is an invalid QVariant, the
 * editor has to decline the text instead of reading it as 0. initTestCase stores the completer
 * history that the name column test reads back.
 */
#include <debugger/booleancombobox.h>
#include <debugger/debuggeractions.h>
#include <debugger/floatwatchlineedit.h>
#include <debugger/integervalidator.h>
#include <debugger/integerwatchlineedit.h>
#include <debugger/watchdelegatewidgets.h>
#include <debugger/watchitem.h>
#include <debugger/watchlineedit.h>
#include <debugger/watchmodel.h>

#include <projectexplorer/sessionmanager.h>
#include <testlib/debuggertestengine.h>

#include <utils/fancylineedit.h>
#include <utils/historycompleter.h>

#include <QCompleter>
#include <QDate>
#include <QSettings>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <memory>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

// Records the values the watch model hands on for assignment, with their types.
class AssigningEngine : public TestLib::DebuggerTestEngine
{
public:
    // Flattens one assignment into a line such as "local.v v double 1.25": iname, expression, type
    // name and value. With the type name in the text, a value with the right digits but the wrong
    // type still fails the comparison.
    void assignValueInDebugger(WatchItem *item, const QString &expression,
                               const QVariant &value) override
    {
        // The four texts go into one arg() call, which fills the markers in a single pass. Chained
        // calls would replace a "%1" that happened to be part of the value.
        assigned << QString::fromLatin1("%1 %2 %3 %4").arg(QString::fromLatin1(item->iname),
                                                          expression,
                                                          QString::fromLatin1(value.typeName()),
                                                          value.toString());
    }
    // Does nothing, so that a refresh asked for during the test starts no fetching.
    void refreshLocals() override {}
    // One entry per assignment in call order. An empty list therefore means that nothing was
    // assigned, which is what the refused rows expect.
    QStringList assigned;
};

} // namespace

// Qt Test runs the private slots in the order of their declaration, with initTestCase before and
// cleanupTestCase after them. A slot ending in _data supplies the rows for the slot of the same
// name, whose body then runs once for each row. The bodies make their own editors, so no editor
// state passes from row to row.
class tst_WatchDelegateWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void validateInteger_data();
    void validateInteger();
    void integerValues_data();
    void integerValues();
    void typedTextReadsInBase_data();
    void typedTextReadsInBase();
    void baseZeroIsRefused();
    void floatValues_data();
    void floatValues();
    void floatTextInLocale_data();
    void floatTextInLocale();
    void floatValueShownInLocale_data();
    void floatValueShownInLocale();
    void booleanValues_data();
    void booleanValues();
    void unexpectedTypesGiveNeutralText_data();
    void unexpectedTypesGiveNeutralText();
    void factoryByType_data();
    void factoryByType();
    void delegateEditorPerColumn_data();
    void delegateEditorPerColumn();
    void delegateMovesTypedValues();
    void nameColumnOffersHistory();
    void editedValuesReachTheEngine_data();
    void editedValuesReachTheEngine();

private:
    // Declared before m_settings and so destroyed after it: QSettings writes pending changes when
    // it is destroyed, and its file lies in this directory.
    QTemporaryDir m_dir;
    // Owned here. The history completer is given the bare pointer, so cleanupTestCase has to take
    // it back before this member is destroyed.
    std::unique_ptr<QSettings> m_settings;
};

// Prepares a settings file with two known history entries, so that the completer test depends
// neither on the user's own settings nor on the order of the tests.
void tst_WatchDelegateWidgets::initTestCase()
{
    // Moves the standard locations to test directories, away from the files of the user who runs
    // the test.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_dir.isValid());
    m_settings.reset(new QSettings(m_dir.filePath("settings.ini"), QSettings::IniFormat));
    // nameColumnOffersHistory expects exactly these two entries in this order. Another entry here
    // has to be added there too.
    m_settings->setValue("CompleterHistory/WatchItems", QStringList{"a + b", "counter"});
    Utils::HistoryCompleter::setSettings(m_settings.get());
}

void tst_WatchDelegateWidgets::cleanupTestCase()
{
    // The settings object dies with the test object. Without this call the completer would be left
    // with a pointer to a deleted object.
    Utils::HistoryCompleter::setSettings(nullptr);
}

// Rows for the three validator states. Invalid is for text that typing cannot complete, such as a
// digit outside the base. Intermediate is for text that may still become a number, such as a lone
// minus, and also for a number of legal digits that is out of range.
void tst_WatchDelegateWidgets::validateInteger_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<bool>("bigInt");
    QTest::addColumn<QString>("text");
    // The state travels as an int, and validateInteger casts the validator's answer in the same
    // way before it compares.
    QTest::addColumn<int>("state");

    const int invalid = QValidator::Invalid;
    const int intermediate = QValidator::Intermediate;
    const int ok = QValidator::Acceptable;

    // An empty field is unfinished and not wrong, or the user could not clear it before typing a
    // new number.
    QTest::newRow("empty") << 10 << true << false << "" << intermediate;
    // The prefix counts with a small x only; the next row has the same digits after a capital X
    // and is refused.
    QTest::newRow("hex-prefix") << 16 << true << false << "0x1f" << ok;
    QTest::newRow("hex-capital-x") << 16 << true << false << "0X1f" << invalid;
    // A prefix without digits has to be tolerated while typing, since "0x1f" passes through "0x".
    // The same holds after a minus sign and for unsigned values.
    QTest::newRow("hex-prefix-alone") << 16 << true << false << "0x" << intermediate;
    QTest::newRow("hex-negative-prefix-alone") << 16 << true << false << "-0x" << intermediate;
    QTest::newRow("hex-negative") << 16 << true << false << "-0xFF" << ok;
    QTest::newRow("hex-beyond-f") << 16 << true << false << "1g" << invalid;
    QTest::newRow("hex-unsigned-prefix-alone") << 16 << false << false << "0x" << intermediate;
    // Sixteen times f is 2^64 - 1, the largest value of an unsigned 64-bit integer.
    QTest::newRow("hex-unsigned-max") << 16 << false << false << "0xffffffffffffffff" << ok;
    QTest::newRow("octal") << 8 << true << false << "17" << ok;
    // A digit has to be smaller than the base: 7 is the last one in base 8 and 1 the last one in
    // base 2.
    QTest::newRow("octal-eight") << 8 << true << false << "18" << invalid;
    // The prefix belongs to base 16. In base 8 the x is just a character that is no digit.
    QTest::newRow("octal-no-hex-prefix") << 8 << true << false << "0x1" << invalid;
    QTest::newRow("binary") << 2 << true << false << "101" << ok;
    QTest::newRow("binary-two") << 2 << true << false << "102" << invalid;
    QTest::newRow("decimal-letter") << 10 << true << false << "1a" << invalid;
    QTest::newRow("blank") << 10 << true << false << "1 2" << invalid;
    QTest::newRow("plus") << 10 << true << false << "+1" << invalid;
    QTest::newRow("second-minus") << 10 << true << false << "--1" << invalid;
    QTest::newRow("minus-alone") << 10 << true << false << "-" << intermediate;
    QTest::newRow("unsigned-minus") << 10 << false << false << "-1" << invalid;
    QTest::newRow("unsigned-max") << 10 << false << false << "18446744073709551615" << ok;
    // This is 2^64, one more than the row above. All its digits are legal, so it is Intermediate
    // and not Invalid.
    QTest::newRow("unsigned-max-plus-one") << 10 << false << false << "18446744073709551616"
                                           << intermediate;
    // The limits are not symmetric: -2^63 fits a signed 64-bit integer, while 2^63 in the next row
    // is one too many.
    QTest::newRow("signed-min") << 10 << true << false << "-9223372036854775808" << ok;
    QTest::newRow("signed-max-plus-one") << 10 << true << false << "9223372036854775808"
                                         << intermediate;
    // The bigInt flag lifts the range check, so 40 digits pass. It does not lift the digit check,
    // as the row with a letter at the end shows.
    QTest::newRow("bigint-40-digits") << 10 << true << true
                                      << "1234567890123456789012345678901234567890" << ok;
    QTest::newRow("bigint-letter") << 10 << true << true << "12345678901234567890x" << invalid;
    // The two bytes are the UTF-8 form of a single digit outside ASCII. A test with QChar::isDigit
    // would let it pass, so the validator has to compare with the ASCII digits.
    QTest::newRow("non-ascii-digit") << 10 << true << false << QString::fromUtf8("\xd9\xa3")
                                     << invalid;
}

// Sets the three properties on an edit, follows them to its validator and asks that validator for
// the state of the row's text.
void tst_WatchDelegateWidgets::validateInteger()
{
    QFETCH(int, base);
    QFETCH(bool, isSigned);
    QFETCH(bool, bigInt);
    QFETCH(QString, text);
    QFETCH(int, state);

    // Through the edit, so that its properties are seen to reach the validator.
    IntegerWatchLineEdit edit;
    // setProperty finds a property by its name at run time. A misspelt name would merely add a
    // dynamic property and compile without complaint, which is why the getters of the validator
    // are compared below.
    edit.setProperty("base", base);
    edit.setProperty("Signed", isSigned);
    edit.setProperty("bigInt", bigInt);
    auto validator = qobject_cast<const IntegerValidator *>(edit.validator());
    QVERIFY(validator);
    // As a child of the edit the validator is deleted together with it.
    QCOMPARE(validator->parent(), &edit);
    QCOMPARE(validator->base(), base);
    QCOMPARE(validator->isSigned(), isSigned);
    QCOMPARE(validator->isBigInt(), bigInt);

    // validate() takes text and position by reference and may change them, so both have to be
    // variables.
    int pos = 0;
    QCOMPARE(int(validator->validate(text, pos)), state);
}

// Rows for values written as variants and read back. The value goes in with its own type, such as
// int or uint, and comes back widened to qint64 or quint64, depending on its sign flag. For
// example int -255 is shown in base 16 as "-ff" and reads back as qint64 -255.
void tst_WatchDelegateWidgets::integerValues_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<QVariant>("readBack");

    // Negative numbers are shown as a minus and the magnitude, not as a two's complement pattern
    // like "ffffff01".
    QTest::newRow("int-negative-hex") << 16 << QVariant(-255) << "-ff" << true
                                      << QVariant(qint64(-255));
    QTest::newRow("longlong-min") << 10 << QVariant(std::numeric_limits<qint64>::min())
                                  << "-9223372036854775808" << true
                                  << QVariant(std::numeric_limits<qint64>::min());
    // The magnitude here is 2^63, which qint64 cannot hold. Negating the value as a qint64 before
    // printing would overflow.
    QTest::newRow("longlong-min-hex") << 16 << QVariant(std::numeric_limits<qint64>::min())
                                      << "-8000000000000000" << true
                                      << QVariant(std::numeric_limits<qint64>::min());
    QTest::newRow("uint-binary") << 2 << QVariant(5u) << "101" << false << QVariant(quint64(5));
    QTest::newRow("ulonglong-max-hex") << 16 << QVariant(std::numeric_limits<quint64>::max())
                                       << "ffffffffffffffff" << false
                                       << QVariant(std::numeric_limits<quint64>::max());
    QTest::newRow("octal") << 8 << QVariant(qint64(15)) << "17" << true << QVariant(qint64(15));
    // A text has no signedness of its own. For this row and the next, isSigned is what the test
    // sets beforehand and expects to find unchanged.
    QTest::newRow("string") << 10 << QVariant(QString("42")) << "42" << true
                            << QVariant(qint64(42));
    // Bytes are shown as they came, prefix included, and not reformatted. Read in base 16, "0x1f"
    // gives 1 * 16 + 15 = 31.
    QTest::newRow("latin1-bytes") << 16 << QVariant(QByteArray("0x1f")) << "0x1f" << true
                                  << QVariant(qint64(31));
}

// Writes a variant through the "modelData" property, then checks the text, the sign flag left
// behind and the variant read back.
void tst_WatchDelegateWidgets::integerValues()
{
    QFETCH(int, base);
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QFETCH(bool, isSigned);
    QFETCH(QVariant, readBack);

    IntegerWatchLineEdit edit;
    // The base comes before the value, because the value is turned into text in the base that is
    // set when it is written.
    edit.setBase(base);
    // The opposite of what the value should leave, to see the write set it.
    edit.setSigned(!isSigned);
    // Text and bytes do not set the flag, so it has to hold the expected value before the write.
    if (value.type() == QVariant::String || value.type() == QVariant::ByteArray)
        edit.setSigned(isSigned);

    edit.setProperty("modelData", value);
    QCOMPARE(edit.text(), text);
    QCOMPARE(edit.isSigned(), isSigned);
    const QVariant read = edit.property("modelData");
    // Comparing two variants converts between number types, so qint64 5 would equal quint64 5. The
    // types are therefore compared on their own.
    QCOMPARE(read.type(), readBack.type());
    QCOMPARE(read, readBack);
}

// Rows for text put into the edit as if typed. A readable text gives a qint64 or quint64, one in
// big integer mode stays a string, and the rest gives an invalid variant.
void tst_WatchDelegateWidgets::typedTextReadsInBase_data()
{
    QTest::addColumn<int>("base");
    QTest::addColumn<bool>("isSigned");
    QTest::addColumn<bool>("bigInt");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("value");

    const QString big = "1234567890123456789012345678901234567890";
    QTest::newRow("hex-prefixed") << 16 << false << false << "0x1F" << QVariant(quint64(31));
    QTest::newRow("hex-plain") << 16 << true << false << "-1f" << QVariant(qint64(-31));
    // Forty digits do not fit 64 bits, so the text itself is the value and no digit is lost.
    QTest::newRow("bigint-kept-as-text") << 10 << true << true << big << QVariant(big);
    QTest::newRow("prefix-only-is-invalid") << 16 << true << false << "0x" << QVariant();
    QTest::newRow("out-of-range-is-invalid") << 10 << false << false << "18446744073709551616"
                                             << QVariant();
    QTest::newRow("empty-is-invalid") << 10 << true << false << "" << QVariant();
}

// Sets base, sign and big integer mode first and the text last, then reads the edit with
// modelData().
void tst_WatchDelegateWidgets::typedTextReadsInBase()
{
    QFETCH(int, base);
    QFETCH(bool, isSigned);
    QFETCH(bool, bigInt);
    QFETCH(QString, text);
    QFETCH(QVariant, value);

    IntegerWatchLineEdit edit;
    edit.setBase(base);
    edit.setSigned(isSigned);
    edit.setBigInt(bigInt);
    // setText() does not reject text that the validator would refuse, so incomplete and oversized
    // numbers do reach modelData() here.
    edit.setText(text);
    const QVariant read = edit.modelData();
    QCOMPARE(read.isValid(), value.isValid());
    QCOMPARE(read.type(), value.type());
    QCOMPARE(read, value);
}

// A base of 0 is reported by a soft assertion and leaves the earlier base in force.
void tst_WatchDelegateWidgets::baseZeroIsRefused()
{
    IntegerWatchLineEdit edit;
    // Base 8 is set first, so that the last check proves the old value was kept.
    edit.setBase(8);
    // Has to stand before the call that prints the message. If the message does not come, the test
    // fails.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"b\""));
    edit.setBase(0);
    QCOMPARE(edit.base(), 8);
}

// Rows for floating point values in the C locale. Strings and bytes are shown unchanged and
// converted on reading: "1e3" stays "1e3" in the edit and reads as 1000.
void tst_WatchDelegateWidgets::floatValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("readBack"); // invalid: refused

    QTest::newRow("double") << QVariant(2.5) << "2.5" << QVariant(2.5);
    QTest::newRow("string") << QVariant(QString("1e3")) << "1e3" << QVariant(1000.0);
    QTest::newRow("latin1-bytes") << QVariant(QByteArray("-0.125")) << "-0.125"
                                  << QVariant(-0.125);
    // Such a text is still displayed, but reading it gives an invalid variant and not 0.
    QTest::newRow("no-number") << QVariant(QString("abc")) << "abc" << QVariant();
}

// Writes and reads through the "modelData" property, like integerValues.
void tst_WatchDelegateWidgets::floatValues()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QFETCH(QVariant, readBack);

    FloatWatchLineEdit edit;
    // Fixes the decimal point, so that the result does not depend on the locale of the machine.
    edit.setLocale(QLocale::c());
    QVERIFY(qobject_cast<const QDoubleValidator *>(edit.validator()));
    edit.setProperty("modelData", value);
    QCOMPARE(edit.text(), text);
    const QVariant read = edit.property("modelData");
    QCOMPARE(read.type(), readBack.type());
    QCOMPARE(read, readBack);
}

// The same characters mean different things per locale: in German the comma starts the fraction
// and the point groups thousands, in US English it is the other way round. So "1.000,5" and
// "1,000.5" both have to give 1000.5.
void tst_WatchDelegateWidgets::floatTextInLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVariant>("value"); // invalid: refused

    QTest::newRow("german-decimal-comma") << "de_DE" << "3,5" << QVariant(3.5);
    QTest::newRow("german-grouped") << "de_DE" << "1.000,5" << QVariant(1000.5);
    QTest::newRow("german-exponent") << "de_DE" << "-2,5e3" << QVariant(-2500.0);
    QTest::newRow("us-grouped") << "en_US" << "1,000.5" << QVariant(1000.5);
    QTest::newRow("us-decimal-point") << "en_US" << "3.5" << QVariant(3.5);
    QTest::newRow("german-garbage") << "de_DE" << "abc" << QVariant();
    // A number followed by a stray letter is refused as a whole; its readable start 1.5 is not
    // used.
    QTest::newRow("us-garbage") << "en_US" << "1.5x" << QVariant();
    QTest::newRow("us-empty") << "en_US" << "" << QVariant();
}

// What the validator accepts in the edit's locale is read in that locale;
// what it cannot read is neither accepted nor turned into 0.
void tst_WatchDelegateWidgets::floatTextInLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QVariant, value);

    FloatWatchLineEdit edit;
    edit.setLocale(QLocale(locale));
    // A validator has a locale of its own. Setting that of the widget has to reach it, or the
    // check and the conversion would follow different rules.
    QCOMPARE(edit.validator()->locale(), QLocale(locale));
    edit.setText(typed);
    // Acceptance by the validator and a valid modelData() have to agree: the column that holds the
    // value also tells whether the text is acceptable.
    QCOMPARE(edit.hasAcceptableInput(), value.isValid());
    const QVariant read = edit.modelData();
    QCOMPARE(read.type(), value.type());
    QCOMPARE(read, value);
}

// Rows for the way from value to text. 1000.5 appears with group separators in German and US
// English, and without them in the C locale.
void tst_WatchDelegateWidgets::floatValueShownInLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");

    QTest::newRow("german") << "de_DE" << 2.5 << "2,5";
    QTest::newRow("german-grouped") << "de_DE" << 1000.5 << "1.000,5";
    QTest::newRow("us-grouped") << "en_US" << 1000.5 << "1,000.5";
    QTest::newRow("c") << "C" << 1000.5 << "1000.5";
}

// The program's value is shown so that taking it unchanged writes it back.
void tst_WatchDelegateWidgets::floatValueShownInLocale()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, shown);

    // The edit is given no locale itself, it inherits that of its parent. The parent is declared
    // first so that the edit is destroyed before it and leaves its list of children in time.
    QWidget parent;
    parent.setLocale(QLocale(locale));
    FloatWatchLineEdit edit(&parent);
    edit.setModelData(value);
    QCOMPARE(edit.text(), shown);
    QVERIFY(edit.hasAcceptableInput());
    // Reading the text just shown has to return the same double, group separators included.
    QCOMPARE(edit.modelData(), QVariant(value));
}

// Rows for bool and integer variants, with the truth value that the combo box should show for
// them.
void tst_WatchDelegateWidgets::booleanValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("expected");

    QTest::newRow("true") << QVariant(true) << true;
    QTest::newRow("false") << QVariant(false) << false;
    QTest::newRow("int-nonzero") << QVariant(-3) << true;
    QTest::newRow("uint-zero") << QVariant(0u) << false;
    // The lower 32 bits of 2^32 are all zero and the expected result is false. 2^32 + 1 in the
    // next row has its lowest bit set and gives true.
    QTest::newRow("ulonglong-2^32") << QVariant(quint64(1) << 32) << false;
    QTest::newRow("longlong-2^32+1") << QVariant((qint64(1) << 32) + 1) << true;
}

// The index doubles as the value: entry 0 is "false" and entry 1 is "true". Reading returns a
// bool, whatever integer type was written.
void tst_WatchDelegateWidgets::booleanValues()
{
    QFETCH(QVariant, value);
    QFETCH(bool, expected);

    BooleanComboBox box;
    QCOMPARE(box.count(), 2);
    QCOMPARE(box.itemText(0), QString("false"));
    QCOMPARE(box.itemText(1), QString("true"));
    // Starts on the opposite entry, so that a write without effect cannot pass.
    box.setCurrentIndex(expected ? 0 : 1);
    box.setProperty("modelData", value);
    QCOMPARE(box.currentIndex(), expected ? 1 : 0);
    QCOMPARE(box.property("modelData"), QVariant(expected));
}

// Rows of a type that the editor does not take. A double is not rounded for the integer edit, an
// int is not widened for the float edit, and the string "true" is not parsed for the combo box.
void tst_WatchDelegateWidgets::unexpectedTypesGiveNeutralText_data()
{
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("warning");

    // The message is matched as a whole, so a change to the wording in an editor has to be
    // repeated here.
    QTest::newRow("integer-date") << "integer" << QVariant(QDate(2020, 1, 1))
                                  << "Invalid value (QDate) passed to IntegerLineEdit::setModelData";
    QTest::newRow("integer-double") << "integer" << QVariant(1.5)
                                    << "Invalid value (double) passed to IntegerLineEdit::setModelData";
    QTest::newRow("float-int") << "float" << QVariant(3)
                               << "Invalid value (int) passed to FloatWatchLineEdit::setModelData";
    QTest::newRow("boolean-string") << "boolean" << QVariant(QString("true"))
                                    << "Invalid value (QString) passed to BooleanComboBox::setModelData";
}

// Expects the warning of the row and then the neutral state: index 0 in the combo box, the text
// "0" in a line edit.
void tst_WatchDelegateWidgets::unexpectedTypesGiveNeutralText()
{
    QFETCH(QString, editor);
    QFETCH(QVariant, value);
    QFETCH(QString, warning);

    QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
    if (editor == "boolean") {
        BooleanComboBox box;
        // Index 1 is set first, because 0 is the expected outcome and would otherwise show
        // nothing. The "12" in the line edits below serves the same end.
        box.setCurrentIndex(1);
        box.setModelData(value);
        QCOMPARE(box.currentIndex(), 0);
        // The combo box is no WatchLineEdit and cannot take the common path below.
        return;
    }
    // The write goes through the base class pointer, and the different warnings show that it
    // reaches the override of the derived class.
    std::unique_ptr<WatchLineEdit> edit;
    if (editor == "integer")
        edit.reset(new IntegerWatchLineEdit);
    else
        edit.reset(new FloatWatchLineEdit);
    edit->setText("12");
    edit->setModelData(value);
    QCOMPARE(edit->text(), QString("0"));
}

// Rows for the factory without a delegate. Here a bool gets an integer edit; the combo box for it
// comes from WatchDelegate, as the rows of delegateEditorPerColumn show. Types without a special
// edit get the plain WatchLineEdit.
void tst_WatchDelegateWidgets::factoryByType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("className");

    const QString integer = "Debugger::Internal::IntegerWatchLineEdit";
    QTest::newRow("bool") << int(QVariant::Bool) << integer;
    QTest::newRow("int") << int(QVariant::Int) << integer;
    QTest::newRow("uint") << int(QVariant::UInt) << integer;
    QTest::newRow("longlong") << int(QVariant::LongLong) << integer;
    QTest::newRow("ulonglong") << int(QVariant::ULongLong) << integer;
    QTest::newRow("double") << int(QVariant::Double) << "Debugger::Internal::FloatWatchLineEdit";
    QTest::newRow("string") << int(QVariant::String) << "Debugger::Internal::WatchLineEdit";
    QTest::newRow("invalid") << int(QVariant::Invalid) << "Debugger::Internal::WatchLineEdit";
}

void tst_WatchDelegateWidgets::factoryByType()
{
    QFETCH(int, type);
    QFETCH(QString, className);

    QWidget parent;
    // The new edit belongs to the parent widget, which deletes it at the end of the test.
    WatchLineEdit *edit = WatchLineEdit::create(QVariant::Type(type), &parent);
    QCOMPARE(edit->parent(), &parent);
    QCOMPARE(QString::fromLatin1(edit->metaObject()->className()), className);
    // Views and delegates find the value of an editor through its user property. A subclass that
    // declared another one would break the transfer.
    QCOMPARE(QByteArray(edit->metaObject()->userProperty().name()), QByteArray("modelData"));
}

// In column 1 the edit type of the item picks the editor. Columns 0 and 2 get a FancyLineEdit,
// although their rows also carry an int type and base 16.
void tst_WatchDelegateWidgets::delegateEditorPerColumn_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("editType");
    QTest::addColumn<int>("base");
    QTest::addColumn<QString>("className");

    QTest::newRow("value-bool") << 1 << int(QVariant::Bool) << 10
                                << "Debugger::Internal::BooleanComboBox";
    QTest::newRow("value-int-hex") << 1 << int(QVariant::Int) << 16
                                   << "Debugger::Internal::IntegerWatchLineEdit";
    QTest::newRow("value-ulonglong-binary") << 1 << int(QVariant::ULongLong) << 2
                                            << "Debugger::Internal::IntegerWatchLineEdit";
    QTest::newRow("value-double") << 1 << int(QVariant::Double) << 10
                                  << "Debugger::Internal::FloatWatchLineEdit";
    QTest::newRow("value-string") << 1 << int(QVariant::String) << 10
                                  << "Debugger::Internal::WatchLineEdit";
    // -1 stands for no usable type and has to lead to the plain edit.
    QTest::newRow("value-negative") << 1 << -1 << 10 << "Debugger::Internal::WatchLineEdit";
    QTest::newRow("name") << 0 << int(QVariant::Int) << 16 << "Utils::FancyLineEdit";
    QTest::newRow("type") << 2 << int(QVariant::Int) << 16 << "Utils::FancyLineEdit";
}

// Builds a model with a single item in the column under test, lets the delegate make an editor for
// it and checks parent, class, frame, base and geometry.
void tst_WatchDelegateWidgets::delegateEditorPerColumn()
{
    QFETCH(int, column);
    QFETCH(int, editType);
    QFETCH(int, base);
    QFETCH(QString, className);

    QStandardItemModel model(1, 3);
    auto item = new QStandardItem("x");
    // The delegate learns type and base from these two roles of the index, not from the value
    // itself.
    item->setData(editType, ItemEditKindRole);
    item->setData(base, ItemIntegerBaseRole);
    model.setItem(0, column, item);

    WatchDelegate delegate;
    QWidget parent;
    QStyleOptionViewItem option;
    option.rect = QRect(3, 4, 100, 20);
    QWidget *editor = delegate.createEditor(&parent, option, model.index(0, column));
    QVERIFY(editor);
    QCOMPARE(editor->parent(), &parent);
    QCOMPARE(QString::fromLatin1(editor->metaObject()->className()), className);
    // The frame is checked for line edits alone; for the combo box the cast gives null and the
    // check is skipped.
    if (auto lineEdit = qobject_cast<QLineEdit *>(editor))
        QVERIFY(!lineEdit->hasFrame());
    if (auto integerEdit = qobject_cast<IntegerWatchLineEdit *>(editor))
        QCOMPARE(integerEdit->base(), base);
    delegate.updateEditorGeometry(editor, option, model.index(0, column));
    QCOMPARE(editor->geometry(), option.rect);
}

// The delegate moves the edit-role value in and the typed variant out through
// the editor's user property, without passing through a string.
void tst_WatchDelegateWidgets::delegateMovesTypedValues()
{
    QStandardItemModel model(2, 3);
    auto integer = new QStandardItem;
    integer->setData(QVariant(qint64(-255)), Qt::EditRole);
    integer->setData(int(QVariant::LongLong), ItemEditKindRole);
    integer->setData(16, ItemIntegerBaseRole);
    model.setItem(0, 1, integer);
    auto flag = new QStandardItem;
    flag->setData(QVariant(true), Qt::EditRole);
    flag->setData(int(QVariant::Bool), ItemEditKindRole);
    model.setItem(1, 1, flag);

    WatchDelegate delegate;
    QWidget parent;
    const QModelIndex integerIndex = model.index(0, 1);
    // The editor is declared after the parent, so it is deleted first and removes itself from the
    // parent's children. That avoids a second deletion by the parent.
    std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, {}, integerIndex));
    delegate.setEditorData(editor.get(), integerIndex);
    auto edit = qobject_cast<IntegerWatchLineEdit *>(editor.get());
    QVERIFY(edit);
    QCOMPARE(edit->text(), QString("-ff"));
    // -0x100 is -256, distinct from the -255 the item started with, so the model must have been
    // written.
    edit->setText("-0x100");
    delegate.setModelData(edit, &model, integerIndex);
    QCOMPARE(integerIndex.data(Qt::EditRole), QVariant(qint64(-256)));

    // A text that does not convert writes nothing.
    edit->setText("-");
    delegate.setModelData(edit, &model, integerIndex);
    QCOMPARE(integerIndex.data(Qt::EditRole), QVariant(qint64(-256)));

    const QModelIndex flagIndex = model.index(1, 1);
    // reset() deletes the integer editor, so the pointer edit must not be used from here on.
    editor.reset(delegate.createEditor(&parent, {}, flagIndex));
    delegate.setEditorData(editor.get(), flagIndex);
    auto box = qobject_cast<BooleanComboBox *>(editor.get());
    QVERIFY(box);
    QCOMPARE(box->currentIndex(), 1);
    box->setCurrentIndex(0);
    delegate.setModelData(box, &model, flagIndex);
    const QVariant stored = flagIndex.data(Qt::EditRole);
    // toBool() would also give false for a stored 0 or "false". The type check shows that a real
    // bool was stored.
    QCOMPARE(stored.type(), QVariant::Bool);
    QCOMPARE(stored.toBool(), false);
}

// The editor of column 0 completes from the stored expressions, and setEditorData still fills it
// with the name in the cell.
void tst_WatchDelegateWidgets::nameColumnOffersHistory()
{
    QStandardItemModel model(1, 3);
    model.setItem(0, 0, new QStandardItem("counter"));
    WatchDelegate delegate;
    QWidget parent;
    auto edit = qobject_cast<Utils::FancyLineEdit *>(
                delegate.createEditor(&parent, {}, model.index(0, 0)));
    QVERIFY(edit);
    QVERIFY(edit->completer());
    const QAbstractItemModel *entries = edit->completer()->model();
    QStringList texts;
    // Reads the completer's model row by row, so the order of the history is checked as well as
    // its contents.
    for (int row = 0; row < entries->rowCount(); ++row)
        texts << entries->index(row, 0).data().toString();
    QCOMPARE(texts, QStringList({"a + b", "counter"}));

    delegate.setEditorData(edit, model.index(0, 0));
    QCOMPARE(edit->text(), QString("counter"));
}

// Rows that follow a value from the engine's text to the edit and back as an assignment. For
// "int-hex" the text "-255" is shown as "-ff", the user types "-0x100", and the engine is handed a
// qlonglong of -256. A format of 0 means that no individual format is set.
void tst_WatchDelegateWidgets::editedValuesReachTheEngine_data()
{
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("assigned"); // empty: nothing assigned
    QTest::addColumn<QString>("locale");

    QTest::newRow("int-hex") << QByteArray("int") << "-255" << int(FormatHexInteger) << "-ff"
                             << "-0x100" << "local.v v qlonglong -256" << "C";
    QTest::newRow("unsigned-decimal") << QByteArray("unsigned long") << "18446744073709551615" << 0
                                      << "18446744073709551615" << "7"
                                      << "local.v v qulonglong 7" << "C";
    // A pointer is shown in base 16 without any format chosen, and without its prefix. The typed
    // 0x20 arrives as an unsigned 32.
    QTest::newRow("pointer-hex") << QByteArray("Foo *") << "0x1f" << 0 << "1f" << "0x20"
                                 << "local.v v qulonglong 32" << "C";
    QTest::newRow("double") << QByteArray("double") << "0.5" << 0 << "0.5" << "1.25"
                            << "local.v v double 1.25" << "C";
    // The quotes around the engine's text are taken off for editing, and the assigned value has
    // none either.
    QTest::newRow("string") << QByteArray("std::string") << "\"M\u00fcller\"" << 0
                            << "M\u00fcller" << QString::fromUtf8("M\u00fcller!")
                            << QString::fromUtf8("local.v v QString M\u00fcller!") << "C";
    // A lone minus has no value, so the engine must not be called at all. The prefix without
    // digits in the next row is treated the same way.
    QTest::newRow("int-minus-alone-refused") << QByteArray("int") << "3" << 0 << "3" << "-"
                                             << QString() << "C";
    QTest::newRow("unsigned-hex-prefix-alone-refused") << QByteArray("unsigned int") << "3"
                                                       << int(FormatHexInteger) << "3" << "0x"
                                                       << QString() << "C";
    // The locale applies to the edit alone. The engine gets a double, whose text in the record has
    // a decimal point again.
    QTest::newRow("double-german") << QByteArray("double") << "0.5" << 0 << "0,5" << "3,5"
                                   << "local.v v double 3.5" << "de_DE";
    QTest::newRow("double-german-grouped") << QByteArray("double") << "0.5" << 0 << "0,5"
                                           << "1.000,5" << "local.v v double 1000.5" << "de_DE";
    QTest::newRow("double-us-grouped") << QByteArray("double") << "0.5" << 0 << "0.5"
                                       << "1,000.5" << "local.v v double 1000.5" << "en_US";
    QTest::newRow("double-garbage-refused") << QByteArray("double") << "0.5" << 0 << "0.5"
                                            << "abc" << QString() << "C";
}

// The real watch model's roles choose and fill the editor, and what the user
// typed reaches the engine as the typed variant.
void tst_WatchDelegateWidgets::editedValuesReachTheEngine()
{
    QFETCH(QByteArray, type);
    QFETCH(QString, value);
    QFETCH(int, format);
    QFETCH(QString, shown);
    QFETCH(QString, typed);
    QFETCH(QString, assigned);
    QFETCH(QString, locale);

    // The session manager and the settings are in place before the engine and the model are
    // created.
    ProjectExplorer::SessionManager session;
    DebuggerSettings settings;
    setDebuggerSettings(&settings);
    // Both format tables are global. An entry left by an earlier row would change the base in
    // which this row's value is shown.
    typeFormatTable().clear();
    itemFormatTable().clear();
    if (format)
        itemFormatTable().insert("local.v", format);
    {
        // The block ends the lives of the model, the engine and the editor before the settings are
        // withdrawn below. The model holds a pointer to the engine and is therefore declared after
        // it.
        AssigningEngine engine;
        engine.setState(InferiorStopOk, true);
        WatchModel model(nullptr, &engine);
        auto item = new WatchItem;
        item->iname = "local.v";
        item->name = "v";
        item->type = type;
        item->value = value;
        model.insertWatchItem(item);
        // Column 1 holds the value. The flag check below makes sure that the model offers this
        // cell for editing in the state just set.
        const QModelIndex index = model.indexForItem(item).siblingAtColumn(1);
        QVERIFY(index.flags() & Qt::ItemIsEditable);

        WatchDelegate delegate;
        QWidget parent;
        parent.setLocale(QLocale(locale));
        QWidget *editor = delegate.createEditor(&parent, {}, index);
        delegate.setEditorData(editor, index);
        auto edit = qobject_cast<WatchLineEdit *>(editor);
        QVERIFY(edit);
        QCOMPARE(edit->text(), shown);
        edit->setText(typed);
        delegate.setModelData(edit, &model, index);
        // Compares the whole list, so a second assignment for one edit would fail just like a
        // missing one.
        QCOMPARE(engine.assigned, assigned.isEmpty() ? QStringList() : QStringList(assigned));
    }
    itemFormatTable().clear();
    // The settings are a local variable, so the global pointer has to be cleared before it goes
    // out of scope.
    setDebuggerSettings(nullptr);
}

// The class with Q_OBJECT stands in a source file, so its generated code has to be included at the
// end, after the class is known.
QTEST_MAIN(tst_WatchDelegateWidgets)

#include "tst_watchdelegatewidgets.moc"
