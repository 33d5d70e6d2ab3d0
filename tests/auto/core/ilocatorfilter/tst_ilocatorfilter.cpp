/*
 * Tests the base behaviour of ILocatorFilter through a TestFilter that finds nothing and does
 * nothing on accept or refresh. The slots cover defaults, the exact bytes of the saved state, the
 * helpers for wildcards and case, equality of entries, and the stock configuration dialog. Each
 * slot builds its own filters, so no state passes between them. The dialog is modal and blocks its
 * caller, so that slot plants a callback first, which then operates the dialog from inside.
 */
#include <core/locator/ilocatorfilter.h>

#include <testlib/modalbox.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QtTest>

using namespace Core;

namespace {

class TestFilter : public ILocatorFilter
{
public:
    QList<LocatorFilterEntry> matchesFor(QFutureInterface<LocatorFilterEntry> &,
                                         const QString &) override
    {
        return {};
    }
    void accept(LocatorFilterEntry) const override {}
    void refresh(QFutureInterface<void> &) override {}
};

} // namespace

class tst_ILocatorFilter : public QObject
{
    Q_OBJECT

private slots:
    void defaults();
    void saveState_data();
    void saveState();
    void restoreState();
    void trimWildcards_data();
    void trimWildcards();
    void caseSensitivity_data();
    void caseSensitivity();
    void entryEquality();
    void defaultConfigDialog_data();
    void defaultConfigDialog();
};

void tst_ILocatorFilter::defaults()
{
    TestFilter filter;
    QVERIFY(!filter.id().isValid());
    // Null, not just empty: saveState() writes the two differently.
    QVERIFY(filter.shortcutString().isNull());
    QCOMPARE(filter.priority(), ILocatorFilter::Medium);
    QVERIFY(!filter.isIncludedByDefault());
    QVERIFY(!filter.isHidden());
    QVERIFY(filter.isEnabled());
    QVERIFY(filter.isConfigurable());
    QVERIFY(QMetaType::type("Core::LocatorFilterEntry") != QMetaType::UnknownType);
    QVERIFY(QMetaType::type("Core::ILocatorFilter*") != QMetaType::UnknownType);
}

void tst_ILocatorFilter::saveState_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("included");
    QTest::addColumn<QByteArray>("bytes");

    // A null string is written as the length ffffffff, followed by one byte for the flag.
    QTest::newRow("fresh") << QString() << false << QByteArray::fromHex("ffffffff00");
    // The length counts bytes: 2 for one UTF-16 unit, then 006f for the letter o and 01 for
    // included.
    QTest::newRow("o-included") << QString("o") << true << QByteArray::fromHex("00000002006f01");
    QTest::newRow("empty-not-null") << QString("") << false << QByteArray::fromHex("0000000000");
}

void tst_ILocatorFilter::saveState()
{
    QFETCH(QString, prefix);
    QFETCH(bool, included);
    QFETCH(QByteArray, bytes);

    TestFilter filter;
    // Leaves the setter out for a null prefix, so the first row saves an untouched string.
    if (!prefix.isNull())
        filter.setShortcutString(prefix);
    filter.setIncludedByDefault(included);
    QCOMPARE(filter.saveState(), bytes);
}

void tst_ILocatorFilter::restoreState()
{
    TestFilter source;
    source.setShortcutString("o");
    source.setIncludedByDefault(true);

    TestFilter target;
    // A value to be overwritten, so a restore that did nothing would be noticed.
    target.setShortcutString("x");
    QVERIFY(target.restoreState(source.saveState()));
    QCOMPARE(target.shortcutString(), QString("o"));
    QVERIFY(target.isIncludedByDefault());

    // Anything is accepted; what is missing reads as empty and off.
    QVERIFY(target.restoreState(QByteArray()));
    // The filter held "o" and true until now, so missing data must reset both and not keep them.
    QVERIFY(target.shortcutString().isEmpty());
    QVERIFY(!target.isIncludedByDefault());
}

void tst_ILocatorFilter::trimWildcards_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");

    QTest::newRow("both-ends") << "*foo?*" << "foo";
    QTest::newRow("inner-kept") << "a*b" << "a*b";
    QTest::newRow("only-wildcards") << "***" << "";
    QTest::newRow("empty") << "" << "";
    // The leading ? and the trailing * go; the ? between the letters stays.
    QTest::newRow("mixed-inner") << "?a?b*" << "a?b";
}

void tst_ILocatorFilter::trimWildcards()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(ILocatorFilter::trimWildcards(text), trimmed);
}

void tst_ILocatorFilter::caseSensitivity_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("sensitive");

    QTest::newRow("lower") << "foo" << false;
    QTest::newRow("capital-first") << "Foo" << true;
    // One capital anywhere is enough to make the search case-sensitive.
    QTest::newRow("capital-inside") << "fooBar" << true;
    QTest::newRow("empty") << "" << false;
    // Digits have no case, so they do not count as capitals.
    QTest::newRow("digits") << "123" << false;
}

void tst_ILocatorFilter::caseSensitivity()
{
    QFETCH(QString, text);
    QFETCH(bool, sensitive);
    QCOMPARE(ILocatorFilter::caseSensitivity(text),
             sensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

void tst_ILocatorFilter::entryEquality()
{
    TestFilter first;
    TestFilter second;
    const LocatorFilterEntry a(&first, "main.cpp", QString("/src/main.cpp"));
    const LocatorFilterEntry b(&second, "other name", QString("/src/main.cpp"));
    // Filter and display name differ, yet the entries are equal: only the internal data counts.
    // The hashes must agree too, or the set below would not find b.
    QVERIFY(a == b);
    QCOMPARE(qHash(a), qHash(b));
    QSet<LocatorFilterEntry> set{a};
    QVERIFY(set.contains(b));

    // Values without a string form are equal only when they share their data.
    const QVariant shared = QVariant::fromValue(QPointF(1, 2));
    const LocatorFilterEntry c(&first, "c", shared);
    const LocatorFilterEntry d(&first, "d", shared);
    // The same point, but in a variant of its own that shares nothing with c.
    const LocatorFilterEntry e(&first, "e", QVariant::fromValue(QPointF(1, 2)));
    QVERIFY(c == d);
    QVERIFY(!(c == e));
}

void tst_ILocatorFilter::defaultConfigDialog_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<bool>("included");
    // The callback types " c " with blanks around it and ticks the box in both rows; only OK may
    // store that, and without the blanks.
    QTest::newRow("ok-trims") << int(QDialogButtonBox::Ok) << true << "c" << true;
    QTest::newRow("cancel-keeps") << int(QDialogButtonBox::Cancel) << false << "old" << false;
}

void tst_ILocatorFilter::defaultConfigDialog()
{
    QFETCH(int, button);
    QFETCH(bool, accepted);
    QFETCH(QString, shortcut);
    QFETCH(bool, included);
    TestFilter filter;
    filter.setShortcutString("old");
    filter.setIncludedByDefault(false);
    QString shownPrefix;
    // Starts as the opposite of what the dialog should show, so the check fails if the callback
    // never runs.
    bool shownIncluded = true;
    QString title;
    // Must be planted before openConfigDialog(), which returns only once the dialog is closed. The
    // locals captured by reference are still alive then.
    TestLib::onNextModalDialog([&](QDialog *dialog) {
        title = dialog->windowTitle();
        auto edit = dialog->findChild<QLineEdit *>();
        auto box = dialog->findChild<QCheckBox *>();
        auto buttons = dialog->findChild<QDialogButtonBox *>();
        if (!edit || !box || !buttons) {
            // Closes the dialog when a widget is missing; otherwise it would stay open and block
            // the test.
            dialog->reject();
            return;
        }
        shownPrefix = edit->text();
        shownIncluded = box->isChecked();
        edit->setText(" c ");
        box->setChecked(true);
        // The click ends the dialog and decides what openConfigDialog() returns.
        buttons->button(QDialogButtonBox::StandardButton(button))->click();
    });
    bool needsRefresh = false;
    QCOMPARE(filter.openConfigDialog(nullptr, needsRefresh), accepted);
    QCOMPARE(title, QString("Filter Configuration"));
    QCOMPARE(shownPrefix, QString("old"));
    QVERIFY(!shownIncluded);
    // Prefix and inclusion do not affect what the filter finds, so even OK asks for no refresh.
    QVERIFY(!needsRefresh);
    QCOMPARE(filter.shortcutString(), shortcut);
    QCOMPARE(filter.isIncludedByDefault(), included);
}

QTEST_MAIN(tst_ILocatorFilter)

#include "tst_ilocatorfilter.moc"
