/*
 * Exercises the section and symbol tables that open as docks for a module, and the way debugger
 * views follow the editor font. The table tests call showModuleSections() or showModuleSymbols(),
 * find the resulting docks by object name and inspect the tree inside. The font test emits the
 * settings signal by hand and compares each view with the font it had before. They share the one
 * main window behind dd, built in initTestCase(), so cleanup() has to undo docks, language and
 * font setting after every test row.
 */
#include <debugger/debuggeractions.h>
#include <debugger/debuggermainwindow.h>
#include <debugger/debuggerpluginprivate.h>
#include <debugger/debuggerservices.h>
#include <debugger/logwindow.h>
#include <debugger/moduleshandler.h>

#include <core/actionmanager/actionmanager.h>
#include <core/actionmanager/command.h>
#include <texteditor/fontsettings.h>
#include <texteditor/texteditorsettings.h>
#include <utils/basetreeview.h>
#include <utils/savedaction.h>

#include <testlib/insidevortane.h>

#include <QDockWidget>
#include <QHeaderView>
#include <QTreeWidget>
#include <QtTest>

using namespace Debugger;
using namespace Debugger::Internal;

namespace {

// Returns a list rather than one dock because several docks may carry the same object name; an
// empty list means none was found.
QList<QDockWidget *> docksNamed(const QString &objectName)
{
    QList<QDockWidget *> docks;
    for (QDockWidget *dock : dd->m_mainWindow->findChildren<QDockWidget *>(objectName)) {
        // findChildren() searches recursively, so this keeps only docks that belong directly to
        // the main window.
        if (dock->parentWidget() == dd->m_mainWindow)
            docks << dock;
    }
    return docks;
}

QStringList headerLabels(const QTreeWidget *view)
{
    QStringList labels;
    for (int column = 0; column < view->columnCount(); ++column)
        labels << view->headerItem()->text(column);
    return labels;
}

// Gives one string per row in the current display order, cells joined by '|', so a whole table can
// be compared as a string list. Child items are not included.
QStringList rowTexts(const QTreeWidget *view)
{
    QStringList rows;
    for (int row = 0; row < view->topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = view->topLevelItem(row);
        QStringList columns;
        for (int column = 0; column < view->columnCount(); ++column)
            columns << item->text(column);
        rows << columns.join('|');
    }
    return rows;
}

// The eleven views that follow the editor font, by a short name.
QMap<QString, QWidget *> fontViews()
{
    return {
        {"break", dd->m_breakView},
        {"log", dd->m_logWindow},
        {"locals", dd->m_localsView},
        {"modules", dd->m_modulesView},
        {"registers", dd->m_registerView},
        {"return", dd->m_returnView},
        {"sourceFiles", dd->m_sourceFilesView},
        {"stack", dd->m_stackView},
        {"threads", dd->m_threadsView},
        {"watchers", dd->m_watchersView},
        {"inspector", dd->m_inspectorView},
    };
}

} // namespace

class tst_DebuggerSectionsAndFont : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void moduleTable_data();
    void moduleTable();
    void sortsByText();
    void secondCallSecondDock();

    void fontFollowsEditor_data();
    void fontFollowsEditor();
};

// A failure here makes Qt Test skip the test functions, which use dd, its main window and its
// views without checking the first two again.
void tst_DebuggerSectionsAndFont::initTestCase()
{
    QVERIFY(dd);
    dd->ensureDebugWindow();
    QVERIFY(dd->m_debugWindowBuilt);
    QVERIFY(dd->m_mainWindow);
}

// Runs after each data row too. The "sections" and "sections-empty" rows use the same object name,
// so a dock left over from the first would make the second find two. View fonts are not restored
// here.
void tst_DebuggerSectionsAndFont::cleanup()
{
    // findChildren() returns a separate list, so deleting a dock does not disturb the iteration.
    for (QDockWidget *dock : dd->m_mainWindow->findChildren<QDockWidget *>()) {
        const QString name = dock->objectName();
        if (name.startsWith("Sections.") || name.startsWith("Symbols."))
            delete dock;
    }
    dd->m_mainWindow->setEngineLanguages(AnyLanguage);
    settingAction(FontSizeFollowsEditor)->setValue(false);
}

// The field letters show how record fields map to columns. A section's fourth field comes first,
// giving "d0|a0|b0|c0|e0", while a symbol's third field does, giving "c0|a0|b0|d0|e0". Two swapped
// columns would therefore change the text.
void tst_DebuggerSectionsAndFont::moduleTable_data()
{
    QTest::addColumn<bool>("sections");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("rows");

    const QStringList sectionHeaders = {"Name", "From", "To", "Address", "Flags"};
    const QStringList symbolHeaders = {"Symbol", "Address", "Code", "Section", "Name"};
    // Record i holds fields "a<i>" .. "e<i>" in declaration order.
    QTest::newRow("sections") << true << 2 << "Sections.libfoo.so"
        << "Sections in \"libfoo.so\"" << sectionHeaders
        << QStringList({"d0|a0|b0|c0|e0", "d1|a1|b1|c1|e1"});
    QTest::newRow("sections-empty") << true << 0 << "Sections.libfoo.so"
        << "Sections in \"libfoo.so\"" << sectionHeaders << QStringList();
    QTest::newRow("symbols") << false << 2 << "Symbols.libfoo.so"
        << "Symbols in \"libfoo.so\"" << symbolHeaders
        << QStringList({"c0|a0|b0|d0|e0", "c1|a1|b1|d1|e1"});
    QTest::newRow("symbols-empty") << false << 0 << "Symbols.libfoo.so"
        << "Symbols in \"libfoo.so\"" << symbolHeaders << QStringList();
}

void tst_DebuggerSectionsAndFont::moduleTable()
{
    QFETCH(bool, sections);
    QFETCH(int, count);
    QFETCH(QString, objectName);
    QFETCH(QString, title);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, rows);

    // The user asked for the table: it shows even outside the C++ layout.
    dd->m_mainWindow->setEngineLanguages(QmlLanguage);

    // Builds a field value from letter and record index: f('a', 1) gives "a1".
    const auto f = [](char letter, int i) { return QChar(letter) + QString::number(i); };
    if (sections) {
        QVector<ModuleSection> list;
        for (int i = 0; i < count; ++i)
            list.append({f('a', i), f('b', i), f('c', i), f('d', i), f('e', i)});
        showModuleSections("libfoo.so", list);
    } else {
        QVector<ModuleSymbol> list;
        for (int i = 0; i < count; ++i)
            list.append({f('a', i), f('b', i), f('c', i), f('d', i), f('e', i)});
        showModuleSymbols("libfoo.so", list);
    }

    const QList<QDockWidget *> docks = docksNamed(objectName);
    // Exactly one dock is expected even for an empty list: a module without records still gets its
    // table, with headers and no rows.
    QCOMPARE(docks.size(), 1);
    QDockWidget *dock = docks.first();
    QCOMPARE(dock->windowTitle(), title);
    // Compares the full flag set, so a dock that could also be moved or floated would fail.
    QCOMPARE(dock->features(), QDockWidget::DockWidgetClosable);
    // isHidden() reports only the dock's own state, whereas isVisible() would also depend on its
    // parents being shown.
    QVERIFY(!dock->isHidden());
    QCOMPARE(dd->m_mainWindow->dockWidgetArea(dock), Qt::BottomDockWidgetArea);
    // The command id is the object name behind a prefix, for example
    // "Debugger.Sections.libfoo.so".
    QVERIFY(Core::ActionManager::command(Core::Id("Debugger.").withSuffix(objectName)));

    auto view = qobject_cast<QTreeWidget *>(dock->widget());
    QVERIFY(view);
    QCOMPARE(view->objectName(), objectName);
    QCOMPARE(headerLabels(view), headers);
    QVERIFY(view->uniformRowHeights());
    QVERIFY(!view->rootIsDecorated());
    QVERIFY(view->alternatingRowColors());
    QVERIFY(view->isSortingEnabled());
    // The records come in sorted by their first column; compare as a set.
    QStringList shown = rowTexts(view);
    // The expected rows are written in ascending order, so sorting the shown ones makes the
    // comparison independent of the view's sort direction.
    shown.sort();
    QCOMPARE(shown, rows);
    for (int row = 0; row < view->topLevelItemCount(); ++row)
        QCOMPARE(view->topLevelItem(row)->childCount(), 0);
}

void tst_DebuggerSectionsAndFont::sortsByText()
{
    // Addresses sort as the debugger wrote them, not as numbers.
    showModuleSections("m", {{"0x20", "", "", "s1", ""},
                             {"0x100", "", "", "s2", ""},
                             {"0x3", "", "", "s3", ""}});
    const QList<QDockWidget *> docks = docksNamed("Sections.m");
    QCOMPARE(docks.size(), 1);
    auto view = qobject_cast<QTreeWidget *>(docks.first()->widget());
    QVERIFY(view);

    // Reads a column from top to bottom as currently sorted, so it must be called again after each
    // change of the sort indicator.
    const auto column = [view](int c) {
        QStringList texts;
        for (int row = 0; row < view->topLevelItemCount(); ++row)
            texts << view->topLevelItem(row)->text(c);
        return texts;
    };
    view->header()->setSortIndicator(1, Qt::AscendingOrder);
    // Text order compares character by character, and '1' < '2' < '3' puts "0x100" first. Numeric
    // order would start with "0x3".
    QCOMPARE(column(1), QStringList({"0x100", "0x20", "0x3"}));
    // The names must move along with their addresses, which shows that whole rows are sorted.
    QCOMPARE(column(0), QStringList({"s2", "s1", "s3"}));
    view->header()->setSortIndicator(1, Qt::DescendingOrder);
    QCOMPARE(column(1), QStringList({"0x3", "0x20", "0x100"}));
}

// Opening the same module twice must add a second dock instead of reusing or refilling the first,
// although both share object name and title.
void tst_DebuggerSectionsAndFont::secondCallSecondDock()
{
    showModuleSymbols("libbar.so", {{"0x1", "T", "bar", ".text", "bar()"}});
    showModuleSymbols("libbar.so", {{"0x2", "T", "baz", ".text", "baz()"}});

    const QList<QDockWidget *> docks = docksNamed("Symbols.libbar.so");
    QCOMPARE(docks.size(), 2);
    QVERIFY(docks.at(0) != docks.at(1));
    QStringList names;
    for (QDockWidget *dock : docks) {
        QCOMPARE(dock->windowTitle(), QString("Symbols in \"libbar.so\""));
        QVERIFY(!dock->isHidden());
        auto view = qobject_cast<QTreeWidget *>(dock->widget());
        QVERIFY(view);
        QCOMPARE(view->topLevelItemCount(), 1);
        // Column 0 shows the third field of the symbol record, here "bar" or "baz".
        names << view->topLevelItem(0)->text(0);
    }
    // Each dock keeps the list it was made from.
    names.sort();
    QCOMPARE(names, QStringList({"bar", "baz"}));
}

// The expected point size is size * zoom / 100, with fractions kept: 9 * 150 / 100 is 13.5.
void tst_DebuggerSectionsAndFont::fontFollowsEditor_data()
{
    QTest::addColumn<bool>("follow");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<qreal>("expected");

    QTest::newRow("zoom-120") << true << 10 << 120 << qreal(12);
    QTest::newRow("zoom-50") << true << 10 << 50 << qreal(5);
    QTest::newRow("fractional") << true << 9 << 150 << qreal(13.5);
    // Sizes and zooms come from the settings file.
    QTest::newRow("size-times-zoom-beyond-int") << true << 30000000 << 100 << qreal(30000000);
    // Like the row before it, this multiplies to 3000000000, above the 32-bit int maximum of
    // 2147483647, but with the large factor in the zoom. Both must still end at 30000000 points.
    QTest::newRow("zoom-times-size-beyond-int") << true << 1000 << 3000000 << qreal(30000000);
    // The -1 is never compared, since with the setting off the test only checks that fonts stay as
    // they were.
    QTest::newRow("setting-off") << false << 10 << 300 << qreal(-1);
}

void tst_DebuggerSectionsAndFont::fontFollowsEditor()
{
    QFETCH(bool, follow);
    QFETCH(int, size);
    QFETCH(int, zoom);
    QFETCH(qreal, expected);

    const QMap<QString, QWidget *> views = fontViews();
    QMap<QString, QFont> before;
    // The baseline is taken afresh for each row, because views still carry the size and italics of
    // the previous one.
    for (auto it = views.cbegin(); it != views.cend(); ++it) {
        QVERIFY2(it.value(), qPrintable(it.key()));
        QFont font = it.value()->font();
        // A mark the handler must keep.
        font.setItalic(true);
        it.value()->setFont(font);
        before.insert(it.key(), font);
    }
    // The snapshot view is not among the following views, so its font must come through every row
    // unchanged.
    const QFont snapshotFont = dd->m_snapshotView->font();

    // The setting goes in before the signal, so that this row's choice is in force when the signal
    // is handled.
    settingAction(FontSizeFollowsEditor)->setValue(follow);
    TextEditor::FontSettings settings;
    settings.setFontSize(size);
    settings.setFontZoom(zoom);
    // These settings travel only as the signal's argument and are not stored first. No event loop
    // runs before the checks, so the views must be updated by the time emit returns.
    emit TextEditor::TextEditorSettings::instance()->fontSettingsChanged(settings);

    for (auto it = views.cbegin(); it != views.cend(); ++it) {
        const QFont font = it.value()->font();
        if (!follow) {
            QVERIFY2(font == before.value(it.key()), qPrintable(it.key()));
            continue;
        }
        QVERIFY2(qFuzzyCompare(font.pointSizeF(), expected),
                 qPrintable(it.key() + ": " + QString::number(font.pointSizeF())));
        // Rebuilds the expected font from the baseline with only the size replaced, so a lost
        // italic or a changed family fails even when the size is right.
        QFont unchanged = before.value(it.key());
        unchanged.setPointSizeF(expected);
        QVERIFY2(font == unchanged, qPrintable(it.key()));
    }
    QCOMPARE(dd->m_snapshotView->font(), snapshotFont);
}

int main(int argc, char **argv)
{
    // The test object lives on the stack and outlasts the run, which ends before main() returns.
    tst_DebuggerSectionsAndFont test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_debuggersectionsandfont.moc"
