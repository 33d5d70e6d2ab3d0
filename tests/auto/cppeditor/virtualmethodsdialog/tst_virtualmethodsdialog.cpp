/*
 * Checks the insert-virtual-functions dialog by operating its widgets directly instead of waiting
 * for a user. Each test passes a small class hierarchy to load(), which lets the real quick-fix
 * factory fill the dialog's model and then reads the stored settings into the widgets. A test that
 * wants a setting restored therefore has to write it before load(). The tests then compare the
 * rows shown, the check states and what storeSettings() writes. The settings group is emptied
 * before each test function and data row, so none sees what another stored.
 */
#include <cppeditor/cppinsertvirtualmethods.h>
#include <cppeditor/cppinsertvirtualmethodsdialog.h>

#include <testlib/quickfixtestcase.h>

#include <core/icore.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QSettings>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <memory>

using namespace CppEditor::Internal;
using TestLib::QuickFixTestFile;
using TestLib::quickFixFile;

namespace {

// The dialog's widgets for the test; collectChoices only loads the state.
class DialogProbe : public InsertVirtualMethodsDialog
{
public:
    // Returns true without waiting for input. Storing is left to the tests, which call
    // storeSettings() themselves; calling this again on the same dialog stands for a second run
    // and reads the settings anew.
    bool collectChoices() override
    {
        prepare();
        return true;
    }

    using InsertVirtualMethodsDialog::m_buttons;
    using InsertVirtualMethodsDialog::m_clearUserAddedReplacementsButton;
    using InsertVirtualMethodsDialog::m_filter;
    using InsertVirtualMethodsDialog::m_hideReimplementedFunctions;
    using InsertVirtualMethodsDialog::m_insertMode;
    using InsertVirtualMethodsDialog::m_overrideReplacementCheckBox;
    using InsertVirtualMethodsDialog::m_overrideReplacementComboBox;
    using InsertVirtualMethodsDialog::m_view;
    using InsertVirtualMethodsDialog::m_virtualKeyword;

    // Reads the item list only: text typed into an editable combo box is missing here until it has
    // become an item.
    QStringList comboTexts(QComboBox *combo) const
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }

    // Visible rows of the tree, function rows indented.
    QStringList visibleRows() const
    {
        QStringList rows;
        // This is the model the view shows, so rows taken out by the filter or by hiding are
        // missing. Whether a class row is expanded makes no difference, since the walk goes by row
        // counts.
        const QAbstractItemModel *model = m_view->model();
        for (int i = 0; i < model->rowCount(); ++i) {
            const QModelIndex classIndex = model->index(i, 0);
            rows << classIndex.data().toString();
            for (int j = 0; j < model->rowCount(classIndex); ++j)
                rows << QLatin1String("  ") + model->index(j, 0, classIndex).data().toString();
        }
        return rows;
    }
};

// A: f pure, k; B overrides f and adds m; D, under the cursor, declares k.
const QByteArray hierarchy =
        "class A\n{\npublic:\n    virtual void f() = 0;\n    virtual void k();\n};\n"
        "class B : public A\n{\npublic:\n    void f() override;\n    virtual void m();\n};\n"
        "class @D : public B\n{\n    void k();\n};\n";

// The trailing slash lets a key be appended directly; init() removes the same group by its name
// without the slash.
const QString group = QStringLiteral("QuickFix/InsertVirtualMethods/");

} // namespace

// The insert-virtual-functions dialog over a model filled by the real
// operation; settings in the test's temporary INI file.
class tst_VirtualMethodsDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void firstRunDefaults();
    void storedModeRestored_data();
    void storedModeRestored();
    void userMarkers();
    void clearedMarkers();
    void uncheckedMarkerNotUsed();
    void filterMatchesFunctionsOnly();
    void hideReimplemented();
    void groupCheckSpansBases();
    void screenshot();

private:
    DialogProbe *load(const QList<QuickFixTestFile> &files);

    TestLib::QuickFixTestCase m_case;
    // A member, so that the factory made in load() outlives that call while the test works with
    // the dialog. The next load() replaces it.
    std::unique_ptr<InsertVirtualMethods> m_factory;
};

// When this fails, QtTest skips the test functions, so none of them runs without the environment
// set up here.
void tst_VirtualMethodsDialog::initTestCase()
{
    QString error;
    QVERIFY2(m_case.setUp(&error), qPrintable(error));
}

// QtTest calls this before each row of a data-driven test too, so the rows of storedModeRestored()
// don't inherit each other's stored mode.
void tst_VirtualMethodsDialog::init()
{
    Core::ICore::settings()->remove("QuickFix/InsertVirtualMethods");
}

void tst_VirtualMethodsDialog::cleanupTestCase()
{
    // Reset by hand, because the member would otherwise be destroyed only with the test object,
    // after tearDown() has run.
    m_factory.reset();
    m_case.tearDown();
}

// A fresh factory and dialog, the model filled by a request at the cursor,
// the state loaded as a run would.
DialogProbe *tst_VirtualMethodsDialog::load(const QList<QuickFixTestFile> &files)
{
    QString error;
    // QVERIFY returns without a value and so can't be used in a function that returns a pointer.
    // Failures are printed here instead, and the null result fails the QVERIFY(dialog) in the
    // calling test.
    if (!m_case.load(files, &error)) {
        qWarning("%s", qPrintable(error));
        return nullptr;
    }
    auto dialog = new DialogProbe;
    m_factory = std::make_unique<InsertVirtualMethods>(dialog);
    TextEditor::QuickFixOperations result;
    // The operation is collected but not performed: the tests need only what matching leaves in
    // the dialog's model.
    m_factory->match(CppQuickFixInterface(m_case.editorWidget(), TextEditor::Explicit), result);
    if (result.size() != 1) {
        qWarning("no operation");
        return nullptr;
    }
    dialog->collectChoices();
    return dialog;
}

void tst_VirtualMethodsDialog::firstRunDefaults()
{
    DialogProbe *dialog = load({quickFixFile("a.h", hierarchy)});
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QString("Insert Virtual Functions"));
    QCOMPARE(dialog->comboTexts(dialog->m_insertMode),
             QStringList({"Insert only declarations", "Insert definitions inside class",
                          "Insert definitions outside class"}));
    // The mode is the entry's data, not its position: the first entry carries 1, while its index
    // is 0.
    QCOMPARE(dialog->m_insertMode->currentData().toInt(), 1);
    QVERIFY(!dialog->m_virtualKeyword->isChecked());
    QVERIFY(!dialog->m_overrideReplacementCheckBox->isChecked());
    QCOMPARE(dialog->comboTexts(dialog->m_overrideReplacementComboBox),
             QStringList({"override", "Q_DECL_OVERRIDE"}));
    QCOMPARE(dialog->m_overrideReplacementComboBox->currentIndex(), 0);
    QVERIFY(!dialog->m_clearUserAddedReplacementsButton->isEnabled());
    QVERIFY(!dialog->m_hideReimplementedFunctions->isChecked());
    QVERIFY(dialog->m_hideReimplementedFunctions->isEnabled()); // D declares k
    QCOMPARE(dialog->m_filter->placeholderText(), QString("Filter"));
    // D itself is not listed, only its bases. k keeps its row although D declares it, because
    // hiding is off.
    QCOMPARE(dialog->visibleRows(),
             QStringList({"A", "  f() = 0 : void", "  k() : void", "B",
                          "  f() : void (redeclared)", "  m() : void"}));
    const QAbstractItemModel *model = dialog->m_view->model();
    for (int i = 0; i < model->rowCount(); ++i)
        QVERIFY(dialog->m_view->isExpanded(model->index(i, 0)));

    // The declared function can't be toggled; the others can.
    const QModelIndex a = model->index(0, 0);
    QCOMPARE(int(model->index(1, 0, a).flags()), 0);
    // 49 is Qt::ItemIsEnabled (32) plus Qt::ItemIsUserCheckable (16) plus Qt::ItemIsSelectable
    // (1). The declared k has none of them, so its row is greyed out as well as fixed.
    QCOMPARE(int(model->index(0, 0, a).flags()), 49);
    QCOMPARE(int(a.flags()), 49);
    QCOMPARE(model->index(1, 0, a).data(Qt::UserRole).toBool(), true);
    // Declared already, so not ticked as if it were to be written.
    QCOMPARE(model->index(1, 0, a).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

    // Nothing is stored until accepted.
    dialog->storeSettings();
    QSettings *settings = Core::ICore::settings();
    // A missing key would read as 0, false or an empty list, so the 1 here is what shows that
    // storeSettings() wrote the group.
    QCOMPARE(settings->value(group + "implementationMode").toInt(), 1);
    QCOMPARE(settings->value(group + "insertKeywordVirtual").toBool(), false);
    QCOMPARE(settings->value(group + "overrideReplacementIndex").toInt(), 0);
    QCOMPARE(settings->value(group + "userAddedOverrideReplacements").toStringList(), QStringList());
}

void tst_VirtualMethodsDialog::storedModeRestored_data()
{
    QTest::addColumn<bool>("withSource");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("entries");

    // The fourth entry, with mode 8, is offered only when a.cpp accompanies the header. A stored
    // mode that has no entry falls back to the first one, mode 1.
    QTest::newRow("8 with an implementation file") << true << 8 << 8 << 4;
    QTest::newRow("8 without one: first entry") << false << 8 << 1 << 3;
    QTest::newRow("4") << false << 4 << 4 << 3;
    QTest::newRow("unknown: first entry") << true << 16 << 1 << 4;
}

void tst_VirtualMethodsDialog::storedModeRestored()
{
    QFETCH(bool, withSource);
    QFETCH(int, stored);
    QFETCH(int, current);
    QFETCH(int, entries);

    QSettings *settings = Core::ICore::settings();
    settings->setValue(group + "implementationMode", stored);
    settings->setValue(group + "insertKeywordVirtual", true);
    settings->setValue(group + "overrideReplacementIndex", 7); // too large
    QList<QuickFixTestFile> files{quickFixFile("a.h", hierarchy)};
    if (withSource)
        files << quickFixFile("a.cpp", "#include \"a.h\"\n");
    DialogProbe *dialog = load(files);
    QVERIFY(dialog);
    QCOMPARE(dialog->m_insertMode->count(), entries);
    QCOMPARE(dialog->m_insertMode->currentData().toInt(), current);
    QVERIFY(dialog->m_virtualKeyword->isChecked());
    // Index 7 lies beyond the two built-in texts, so the selection falls back to the first.
    QCOMPARE(dialog->m_overrideReplacementComboBox->currentIndex(), 0);

    // Storing writes the mode in use, not the one that was read: with 8 stored and no
    // implementation file, the setting becomes 1.
    dialog->storeSettings();
    QCOMPARE(settings->value(group + "implementationMode").toInt(), current);
    QCOMPARE(dialog->settings()->implementationMode, current);
}

void tst_VirtualMethodsDialog::userMarkers()
{
    QSettings *settings = Core::ICore::settings();
    // Out of order on purpose: loading keeps the stored order, and the sorting shows only after
    // storeSettings().
    settings->setValue(group + "userAddedOverrideReplacements", QStringList({"zz", "aa"}));
    DialogProbe *dialog = load({quickFixFile("a.h", hierarchy)});
    QVERIFY(dialog);
    QCOMPARE(dialog->comboTexts(dialog->m_overrideReplacementComboBox),
             QStringList({"override", "Q_DECL_OVERRIDE", "zz", "aa"}));
    QVERIFY(dialog->m_clearUserAddedReplacementsButton->isEnabled());

    // click() toggles, so this relies on the box starting unticked, as it does once init() has
    // cleared the settings. Unlike setChecked(), it also emits clicked().
    dialog->m_overrideReplacementCheckBox->click();
    QVERIFY(dialog->m_overrideReplacementCheckBox->isChecked());
    // Like typing, this changes the edit text and adds no item. The blanks around it check that
    // storing trims the marker.
    dialog->m_overrideReplacementComboBox->setEditText("  MY_OVERRIDE  ");
    dialog->storeSettings();
    QCOMPARE(dialog->settings()->overrideReplacement, QString("MY_OVERRIDE"));
    QCOMPARE(settings->value(group + "insertOverrideReplacement").toBool(), true);
    // The typed text has joined the two stored ones. The order is case-sensitive, so the capital M
    // comes before the small a.
    QCOMPARE(settings->value(group + "userAddedOverrideReplacements").toStringList(),
             QStringList({"MY_OVERRIDE", "aa", "zz"}));

    // The next run offers them after the built-in texts, sorted.
    dialog->collectChoices();
    QCOMPARE(dialog->comboTexts(dialog->m_overrideReplacementComboBox),
             QStringList({"override", "Q_DECL_OVERRIDE", "MY_OVERRIDE", "aa", "zz"}));
    QVERIFY(dialog->m_overrideReplacementCheckBox->isChecked());
}

void tst_VirtualMethodsDialog::clearedMarkers()
{
    QSettings *settings = Core::ICore::settings();
    settings->setValue(group + "userAddedOverrideReplacements", QStringList({"aa", "bb"}));
    DialogProbe *dialog = load({quickFixFile("a.h", hierarchy)});
    QVERIFY(dialog);
    dialog->m_overrideReplacementComboBox->setEditText("cc");
    dialog->m_clearUserAddedReplacementsButton->defaultAction()->trigger();
    QCOMPARE(dialog->comboTexts(dialog->m_overrideReplacementComboBox),
             QStringList({"override", "Q_DECL_OVERRIDE"}));
    QVERIFY(!dialog->m_clearUserAddedReplacementsButton->isEnabled());
    // Set once more, so that the stored text doesn't depend on what clearing left in the edit
    // field.
    dialog->m_overrideReplacementComboBox->setEditText("cc");
    dialog->storeSettings();
    QCOMPARE(settings->value(group + "userAddedOverrideReplacements").toStringList(),
             QStringList({"cc"}));
}

void tst_VirtualMethodsDialog::uncheckedMarkerNotUsed()
{
    QSettings *settings = Core::ICore::settings();
    // A first run starts with the box unticked, so a stored tick is needed before the click below
    // can remove it.
    settings->setValue(group + "insertOverrideReplacement", true);
    DialogProbe *dialog = load({quickFixFile("a.h", hierarchy)});
    QVERIFY(dialog);
    QVERIFY(dialog->m_overrideReplacementCheckBox->isChecked());
    dialog->m_overrideReplacementCheckBox->click();
    QVERIFY(!dialog->m_overrideReplacementComboBox->isEnabled());
    // setEditText() works on a disabled combo box too, so there is a text here that storing has to
    // leave out.
    dialog->m_overrideReplacementComboBox->setEditText("NOT_USED");
    dialog->storeSettings();
    QCOMPARE(dialog->settings()->overrideReplacement, QString());
    QCOMPARE(settings->value(group + "insertOverrideReplacement").toBool(), false);
    QCOMPARE(settings->value(group + "userAddedOverrideReplacements").toStringList(), QStringList());
}

void tst_VirtualMethodsDialog::filterMatchesFunctionsOnly()
{
    DialogProbe *dialog = load({quickFixFile("a.h", hierarchy)});
    QVERIFY(dialog);
    // The match ignores case, and the parentheses are taken literally. Class rows stay even when
    // none of their functions match, as A does here.
    dialog->m_filter->setText("M()");
    QCOMPARE(dialog->visibleRows(), QStringList({"A", "B", "  m() : void"}));
    // The star spans any characters, and the pattern may match inside the text: B's row fits
    // although "(redeclared)" follows "void".
    dialog->m_filter->setText("f*void");
    QCOMPARE(dialog->visibleRows(),
             QStringList({"A", "  f() = 0 : void", "B", "  f() : void (redeclared)"}));
    // No function row contains a "b", so both classes stand empty: a matching class name doesn't
    // bring in its functions.
    dialog->m_filter->setText("B");
    QCOMPARE(dialog->visibleRows(), QStringList({"A", "B"}));
    // A run starts unfiltered.
    dialog->collectChoices();
    QCOMPARE(dialog->visibleRows().size(), 6);
}

void tst_VirtualMethodsDialog::hideReimplemented()
{
    // B's only function is declared in D: the whole base goes when hiding.
    DialogProbe *dialog = load({quickFixFile("a.h",
            "class A\n{\npublic:\n    virtual void f() = 0;\n    virtual void k();\n};\n"
            "class B\n{\npublic:\n    virtual void m();\n};\n"
            "class @D : public A, public B\n{\n    void k();\n    void m();\n};\n")});
    QVERIFY(dialog);
    // Bases in reverse order of discovery: B, then A.
    QCOMPARE(dialog->visibleRows(),
             QStringList({"B", "  m() : void", "A", "  f() = 0 : void", "  k() : void"}));
    QTreeView *view = dialog->m_view;
    // The index is looked up at each call because a row number changes its meaning: A is row 1
    // while both bases are shown and row 0 once B is hidden.
    const auto expanded = [view](int row) { return view->isExpanded(view->model()->index(row, 0)); };
    view->collapse(view->model()->index(1, 0));

    dialog->m_hideReimplementedFunctions->setChecked(true);
    QCOMPARE(dialog->visibleRows(), QStringList({"A", "  f() = 0 : void"}));
    // Each state keeps its own expansion.
    QVERIFY(expanded(0));
    view->collapse(view->model()->index(0, 0));
    dialog->m_hideReimplementedFunctions->setChecked(false);
    // B is row 0 again and still expanded, and A is collapsed from before hiding; the collapse
    // made while hiding affected neither.
    QVERIFY(expanded(0));
    QVERIFY(!expanded(1));
    dialog->m_hideReimplementedFunctions->setChecked(true);
    QVERIFY(!expanded(0));

    dialog->storeSettings();
    QCOMPARE(Core::ICore::settings()->value(group + "hideReimplementedFunctions").toBool(), true);
    // A new run starts expanded, still hiding.
    dialog->collectChoices();
    QVERIFY(dialog->m_hideReimplementedFunctions->isChecked());
    QCOMPARE(dialog->visibleRows(), QStringList({"A", "  f() = 0 : void"}));
    QVERIFY(expanded(0));
}

void tst_VirtualMethodsDialog::groupCheckSpansBases()
{
    DialogProbe *dialog = load({quickFixFile("a.h", hierarchy)});
    QVERIFY(dialog);
    // The tests of check states use the dialog's own model rather than the view's. The plain
    // indexes taken below stay valid only while no rows are added or removed, and setData()
    // changes just states.
    InsertVirtualMethodsModel *model = dialog->classesModel();
    const QModelIndex a = model->index(0, 0);
    const QModelIndex b = model->index(1, 0);
    const QModelIndex af = model->index(0, 0, a);
    const QModelIndex bf = model->index(0, 0, b);
    const auto state = [](const QModelIndex &index) {
        return Qt::CheckState(index.data(Qt::CheckStateRole).toInt());
    };
    // B's override leaves the pure one unchecked; k is declared in D.
    QCOMPARE(state(af), Qt::Unchecked);
    QCOMPARE(state(a), Qt::Unchecked);

    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QVERIFY(model->setData(bf, Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(state(af), Qt::Checked);
    QCOMPARE(state(bf), Qt::Checked);
    QCOMPARE(state(a), Qt::PartiallyChecked); // k stays unticked as declared
    // One tick touches four rows: f under A, f under B and the two class rows above them.
    QCOMPARE(changed.count(), 4);

    // Unchecking a class row leaves the declared function as it was.
    QVERIFY(model->setData(a, Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(state(af), Qt::Unchecked);
    QCOMPARE(state(bf), Qt::Unchecked);
    QCOMPARE(state(model->index(1, 0, a)), Qt::Unchecked);
    QVERIFY(!model->setData(af, Qt::Checked, Qt::DisplayRole));

    // Checking B's row checks m and, through the group, A's f.
    QVERIFY(model->setData(b, Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(state(model->index(1, 0, b)), Qt::Checked);
    QCOMPARE(state(af), Qt::Checked);
}

// What a user sees: the dialog as it opens; the picture's path is printed.
void tst_VirtualMethodsDialog::screenshot()
{
    // With a.cpp present, the picture shows the combo box with its fourth entry available.
    DialogProbe *dialog = load({quickFixFile("a.h", hierarchy), quickFixFile("a.cpp", "#include \"a.h\"\n")});
    QVERIFY(dialog);
    // show() returns at once, where exec() would block the test. The wait that follows lets the
    // window appear before it is grabbed.
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    const QString path = QDir(QCoreApplication::applicationDirPath())
            .filePath("virtualmethodsdialog.png");
    // The picture goes beside the test program and replaces that of the previous run; a directory
    // that can't be written to fails the test.
    QVERIFY(dialog->grab().save(path));
    qInfo("Dialog screenshot: %s", qPrintable(path));
    dialog->hide();
}

// The dialog is a widget, so the test needs the QApplication that QTEST_MAIN creates here.
QTEST_MAIN(tst_VirtualMethodsDialog)

#include "tst_virtualmethodsdialog.moc"
