/*
 * Drives an AbiWidget through its combo boxes the way a user would and checks the reported ABI,
 * the listed ABIs, the enabled state of the boxes and the number of abiChanged signals. The boxes
 * are reached by position through boxes(), so the tests depend on the order in which the widget
 * creates them. Data rows carry ABIs as text, which abis() and the Abi constructor turn back into
 * values. Each test function builds its own widget, so no selection carries over from one to the
 * next.
 */
#include <projectexplorer/abiwidget.h>

#include <QComboBox>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using namespace ProjectExplorer;

namespace {

const Abi linux64(Abi::X86Architecture, Abi::LinuxOS, Abi::GenericLinuxFlavor, Abi::ElfFormat, 64);
const Abi linux32(Abi::X86Architecture, Abi::LinuxOS, Abi::GenericLinuxFlavor, Abi::ElfFormat, 32);
const Abi mingw64(Abi::X86Architecture, Abi::WindowsOS, Abi::WindowsMSysFlavor, Abi::PEFormat, 64);

// The ABI box, then architecture, OS, flavour, format and word width.
QList<QComboBox *> boxes(AbiWidget *w)
{
    return w->findChildren<QComboBox *>();
}

QList<Abi> abis(const QStringList &texts)
{
    QList<Abi> result;
    for (const QString &text : texts)
        result << Abi(text);
    return result;
}

QStringList items(QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Leaves out index 0, the ABI box, which stays usable in either mode. A false result means that at
// least one part box is disabled, not that all of them are.
bool partsEnabled(AbiWidget *w)
{
    const QList<QComboBox *> all = boxes(w);
    bool enabled = true;
    for (int i = 1; i < all.size(); ++i)
        enabled = enabled && all.at(i)->isEnabled();
    return enabled;
}

} // namespace

class tst_AbiWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void setAbis_data();
    void setAbis();
    void setAbisEmitsNothing();
    void customEntryKeepsItsAbi_data();
    void customEntryKeepsItsAbi();
    void osChangeRefillsFlavors();
    void partEditSignalsCustomAbi();
    void osWithoutFlavorsGivesUnknownFlavor();
};

void tst_AbiWidget::initTestCase()
{
    // Points the standard locations at test folders, so that settings of the user running the test
    // are neither read nor changed.
    QStandardPaths::setTestModeEnabled(true);
}

void tst_AbiWidget::setAbis_data()
{
    // ABIs in their text form.
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("abiBoxVisible");

    const QString l64 = linux64.toString();
    const QString l32 = linux32.toString();
    const QString m64 = mingw64.toString();
    const QString null = Abi().toString();
    // With nothing listed, the custom entry is the only choice, so the ABI box is hidden and the
    // given ABI is kept even when it is null.
    QTest::newRow("empty-list") << QStringList() << m64 << true << m64 << false;
    QTest::newRow("empty-list-null-current") << QStringList() << null << true << null << false;
    // A null ABI is replaced by the first listed one only when there is a list to take it from.
    QTest::newRow("invalid-current-takes-first") << QStringList({l64, l32}) << null << false
                                                 << l64 << true;
    QTest::newRow("listed-current") << QStringList({l64, l32}) << l32 << false << l32 << true;
    QTest::newRow("unlisted-valid-current") << QStringList({l64}) << m64 << true << m64 << true;
}

void tst_AbiWidget::setAbis()
{
    QFETCH(QStringList, list);
    QFETCH(QString, current);
    QFETCH(bool, custom);
    QFETCH(QString, expected);
    QFETCH(bool, abiBoxVisible);

    AbiWidget w;
    // isVisible() is true only if the parents are shown too, so without this the ABI box would
    // count as hidden in every row.
    w.show();
    w.setAbis(abis(list), Abi(current));

    const Abi expectedAbi(expected);
    QCOMPARE(w.isCustomAbi(), custom);
    QCOMPARE(w.currentAbi().toString(), expected);
    QCOMPARE(w.supportedAbis(), abis(list));
    QCOMPARE(boxes(&w).first()->isVisible(), abiBoxVisible);
    QCOMPARE(partsEnabled(&w), custom);
    // The part boxes show the selected ABI whichever entry it is.
    QCOMPARE(boxes(&w).at(3)->currentText(), Abi::toString(expectedAbi.osFlavor()));
    QCOMPARE(boxes(&w).at(5)->currentText(), Abi::toString(expectedAbi.wordWidth()));
}

void tst_AbiWidget::setAbisEmitsNothing()
{
    AbiWidget w;
    QSignalSpy spy(&w, &AbiWidget::abiChanged);
    // The two calls end on a listed entry and on the custom entry, so both ways of selecting are
    // covered by the one count.
    w.setAbis({linux64, linux32}, linux32);
    w.setAbis({}, mingw64);
    QCOMPARE(spy.count(), 0);
    // Signals blocked during setAbis() must be released again; otherwise the count of 0 would
    // still hold while later edits went unreported.
    QVERIFY(!w.signalsBlocked());
}

void tst_AbiWidget::customEntryKeepsItsAbi_data()
{
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("custom");

    QTest::newRow("null-current-takes-first") << QStringList({mingw64.toString(), linux64.toString()})
                                              << QString() << mingw64.toString();
    QTest::newRow("listed-current") << QStringList({linux64.toString(), mingw64.toString()})
                                    << mingw64.toString() << mingw64.toString();
}

// Browsing the listed ABIs leaves the custom entry's ABI alone.
void tst_AbiWidget::customEntryKeepsItsAbi()
{
    QFETCH(QStringList, list);
    QFETCH(QString, current);
    QFETCH(QString, custom);

    AbiWidget w;
    w.setAbis(abis(list), current.isEmpty() ? Abi() : Abi(current));
    const QList<QComboBox *> all = boxes(&w);
    for (int i = 1; i < all.size(); ++i)
        QVERIFY2(!all.at(i)->isEnabled(), qPrintable(QString::number(i)));

    // Index 1 is the first listed ABI and index 0 the custom entry. In the second row this shows
    // linux64 and then goes back, and the custom entry must still give mingw64.
    all.at(0)->setCurrentIndex(1);
    all.at(0)->setCurrentIndex(0);
    QVERIFY(w.isCustomAbi());
    QCOMPARE(w.currentAbi().toString(), custom);
    for (int i = 1; i < all.size(); ++i)
        QVERIFY2(all.at(i)->isEnabled(), qPrintable(QString::number(i)));
}

void tst_AbiWidget::osChangeRefillsFlavors()
{
    AbiWidget w;
    w.setAbis({}, linux64);
    QSignalSpy spy(&w, &AbiWidget::abiChanged);

    QComboBox *os = boxes(&w).at(2);
    QComboBox *flavor = boxes(&w).at(3);
    // The enum value serves as the box index, so the OS box has to list its entries in enum order.
    os->setCurrentIndex(Abi::WindowsOS);

    // The MSVC flavours without a string form are not offered.
    const QStringList expected = {"msvc2005", "msvc2008", "msvc2010", "msvc2012", "msvc2013",
                                  "msvc2015", "msys", "ce", "unknown"};
    QCOMPARE(items(flavor), expected);
    QCOMPARE(flavor->currentIndex(), 0);
    // Only the OS and the flavour change. Architecture, format and width stay as they were, which
    // is why a Windows ABI with the ELF format is expected here.
    const Abi result(Abi::X86Architecture, Abi::WindowsOS, Abi::flavorsForOs(Abi::WindowsOS).first(),
                     Abi::ElfFormat, 64);
    QCOMPARE(w.currentAbi(), result);
    QCOMPARE(boxes(&w).first()->itemData(0).toString(), result.toString());
    // Refilling the flavour box changes its index as well, yet one edit by the user must give one
    // signal.
    QCOMPARE(spy.count(), 1);
}

void tst_AbiWidget::partEditSignalsCustomAbi()
{
    AbiWidget w;
    // linux32 is valid but not listed, so the widget starts on the custom entry with its part
    // boxes open for editing.
    w.setAbis({linux64}, linux32);
    QVERIFY(w.isCustomAbi());
    QSignalSpy spy(&w, &AbiWidget::abiChanged);

    boxes(&w).at(5)->setCurrentIndex(1); // 64bit
    QCOMPARE(spy.count(), 1);
    QCOMPARE(w.currentAbi(), linux64);
    // The listed ABIs stay what they were.
    QCOMPARE(w.supportedAbis(), QList<Abi>({linux64}));

    boxes(&w).first()->setCurrentIndex(1);
    QVERIFY(!w.isCustomAbi());
    QVERIFY(!partsEnabled(&w));
    // The ABI is the same as before the switch; isCustomAbi() goes by the chosen entry, not by
    // whether the value is also listed.
    QCOMPARE(w.currentAbi(), linux64);
}

void tst_AbiWidget::osWithoutFlavorsGivesUnknownFlavor()
{
    AbiWidget w;
    const Abi arm32(Abi::ArmArchitecture, Abi::LinuxOS, Abi::GenericLinuxFlavor, Abi::ElfFormat, 32);
    w.setAbis({}, arm32);

    boxes(&w).at(2)->setCurrentIndex(Abi::BareMetalOS);
    // An empty flavour box has no current entry, so the flavour has to fall back to "unknown"
    // while architecture, format and width are kept.
    QCOMPARE(boxes(&w).at(3)->count(), 0);
    QCOMPARE(w.currentAbi().toString(), QString("arm-baremetal-unknown-elf-32bit"));
}

QTEST_MAIN(tst_AbiWidget)

#include "tst_abiwidget.moc"
