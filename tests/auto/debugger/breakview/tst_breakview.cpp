/*
 * Acts on a breakpoint tree view and its dialogs as a user would, with double clicks, keys and
 * context menus, then compares the outcome with the shared breakpoint handler. init() empties that
 * handler and shows a new view, and cleanup() takes view, engine and breakpoints down again,
 * because the handler and the address setting outlive a single test. Dialogs are answered by a
 * DialogCatcher, which has to exist before the action that opens the dialog, since that action
 * returns only once the dialog is closed. Tests about engine capabilities keep their engine in
 * m_engine, so that it lives until cleanup() has switched away from it.
 */
#include <debugger/debuggercapabilities.h>
#include <debugger/breakhandler.h>
#include <debugger/breakpointdialog.h>
#include <debugger/breaktreeview.h>
#include <debugger/debuggeractions.h>
#include <debugger/debuggerpluginprivate.h>

#include <core/icore.h>
#include <utils/checkablemessagebox.h>
#include <utils/pathchooser.h>
#include <utils/savedaction.h>

#include <testlib/contextmenu.h>
#include <testlib/debuggertestengine.h>
#include <testlib/insidevortane.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSpinBox>
#include <QtTest>

#include <functional>
#include <memory>

using namespace Debugger::Internal;
using TestLib::DebuggerTestEngine;
using TestLib::DialogCatcher;
using TestLib::useContextMenu;

namespace {


// Reads the pointer anew on each call, so dd must be set; initTestCase() checks both before a test
// relies on them.
BreakHandler *handler()
{
    return dd->m_breakHandler;
}

// The field a form label names, found through the label's buddy.
template <typename Widget>
Widget *field(QWidget *dialog, const QString &labelText)
{
    // findChildren() searches recursively, so labels inside nested widgets are found too. The text
    // must match exactly, mnemonic included, as in "C&ondition:"; the first match wins.
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->text() == labelText)
            return qobject_cast<Widget *>(label->buddy());
    }
    // Null here means no such label. The cast above also gives null, for a label without buddy or
    // a buddy of another type, which lets a caller try one widget type after another.
    return nullptr;
}

// For checks on the label itself, such as its visibility, where field() would give the widget
// beside it.
QLabel *label(QWidget *dialog, const QString &labelText)
{
    // Inside the loop the name label means the loop variable, not this function.
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (label->text() == labelText)
            return label;
    }
    return nullptr;
}

// What the user does through the type combo box.
void chooseType(QDialog *dialog, int type)
{
    // The combo box index is the type value minus one, so type 2 selects index 1.
    auto combo = field<QComboBox>(dialog, "Breakpoint &type:");
    // A failing QVERIFY returns from this helper only; the caller runs on with the failure
    // recorded.
    QVERIFY(combo);
    combo->setCurrentIndex(type - 1);
    // setCurrentIndex() does not emit activated(), which Qt sends only when a user picks an entry,
    // so it is emitted by hand to reach code connected to that signal.
    emit combo->activated(type - 1);
}

// Finds a button by its visible text without the mnemonic; null when there is none.
QAbstractButton *buttonNamed(QWidget *dialog, const QString &text)
{
    for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
        // text() returns a copy, so removing the ampersands leaves the button as it is: "&Yes"
        // matches "Yes".
        if (button->text().remove('&') == text)
            return button;
    }
    return nullptr;
}

// What one run of the dialog leaves behind. The flag and the mask are separate answers of
// runDialog(), so a test can check that they agree with the data.
struct DialogResult
{
    bool changed = false;
    BreakpointParameters data;
    BreakpointChangeMask parts = 0;
};

// Runs the breakpoint dialog on the parameters; edit changes the shown
// dialog, which is then accepted.
DialogResult runBreakpointDialog(const BreakpointParameters &start,
                                 const std::function<void(QDialog *)> &edit)
{
    DialogResult result;
    // The dialog writes into this copy, so the caller's start values stay as they were.
    result.data = start;
    // The handle stands for no breakpoint of the model; the values to show come from the
    // parameters given to runDialog().
    BreakpointDialog dialog(Breakpoint(), nullptr);
    DialogCatcher catcher([&edit](QDialog *shown) {
        edit(shown);
        // A failed QVERIFY inside edit returns from edit only, so accept() still runs and the
        // dialog closes instead of blocking the test.
        shown->accept();
    });
    result.changed = dialog.runDialog(&result.data, &result.parts);
    return result;
}

BreakpointParameters functionBreakpoint(const QString &name)
{
    BreakpointParameters parameters(BreakpointByFunction);
    parameters.functionName = name;
    return parameters;
}

// The names come in the order of allBreakpoints(), so comparing the list checks the order of the
// breakpoints too.
QStringList functionNames()
{
    QStringList names;
    for (const Breakpoint &breakpoint : handler()->allBreakpoints())
        names << breakpoint.functionName();
    return names;
}

} // namespace

// Qt Test runs init() and cleanup() around each data row, not just around each test function, so a
// row cannot rely on breakpoints made by the row before it.
class tst_BreakView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dialogReadsFields_data();
    void dialogReadsFields();
    void dialogReadsIgnoreCountInLocale_data();
    void dialogReadsIgnoreCountInLocale();
    void dialogTypeChangeKeepsWhatWasTyped();
    void dialogFollowsEngineCapabilities_data();
    void dialogFollowsEngineCapabilities();

    void addFromEmptySpace();
    void doubleClickOnColumns();
    void editFromOutsideRunsTheDialog();
    void deleteKey_data();
    void deleteKey();
    void spaceTogglesSelected();
    void contextMenu_data();
    void contextMenu();
    void associateWithThreadZero();
    void multiBreakpointDialog_data();
    void multiBreakpointDialog();
    void deleteAllDoNotAskAgain();
    void addressColumnFollowsSetting();

private:
    void fillView(const QList<bool> &enabled);

    // Made anew by init() and dropped first in cleanup(), before the breakpoints it shows are
    // cleared.
    std::unique_ptr<BreakTreeView> m_view;
    // Null unless the running test made an engine. A breakpoint or the current engine pointer may
    // refer to it, so it must not be a local variable of the test.
    std::unique_ptr<DebuggerTestEngine> m_engine;
};

void tst_BreakView::initTestCase()
{
    // Runs once, before init() uses the handler for the first time. If a check fails here, Qt Test
    // runs none of the test functions.
    QVERIFY(dd);
    QVERIFY(handler());
}

void tst_BreakView::init()
{
    // Breakpoints left over from an earlier test would shift the row numbers and counts that the
    // tests rely on.
    handler()->clear();
    // Turned off before the view is made, because a new view takes the visibility of its address
    // column from this setting.
    settingAction(UseAddressInBreakpointsView)->setValue(false);
    m_view = std::make_unique<BreakTreeView>();
    m_view->setModel(handler()->model());
    // The height leaves empty space below the few rows; several tests click 10 pixels above the
    // lower edge and expect no row there.
    m_view->resize(700, 400);
    m_view->show();
    // Mouse positions come from the laid-out rows, so the window has to be on screen before a test
    // clicks.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void tst_BreakView::cleanup()
{
    // The order matters: the view goes first so that it does not react to the steps below, and the
    // engine is switched away before its object is destroyed, so that no pointer to it stays in
    // use.
    m_view.reset();
    dd->switchToEngine(nullptr);
    m_engine.reset();
    handler()->clear();
    settingAction(UseAddressInBreakpointsView)->setValue(false);
}

// One function breakpoint per flag, f1, f2, ..., enabled as given.
void tst_BreakView::fillView(const QList<bool> &enabled)
{
    for (int i = 0; i < enabled.size(); ++i) {
        // The names count from 1 and the rows from 0, so f1 is in row 0 and f3 in row 2.
        BreakpointParameters parameters = functionBreakpoint(QString("f%1").arg(i + 1));
        parameters.enabled = enabled.at(i);
        handler()->appendBreakpoint(parameters);
    }
    // Holds only if the handler was empty before the call, as init() leaves it. A failure returns
    // from fillView() alone, not from the calling test.
    QCOMPARE(m_view->model()->rowCount(), enabled.size());
}

void tst_BreakView::dialogReadsFields_data()
{
    // The labels carry their mnemonics, because field() compares the whole text. Expected values
    // are strings, whatever the type of the parameter, so one table serves all the fields.
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Addresses follow the C prefixes: 0x10 is 16 and 010 is octal, so 8. Text that is no unsigned
    // number gives 0.
    QTest::newRow("address-hex") << "&Address:" << "0x10" << "16";
    QTest::newRow("address-hex-upper") << "&Address:" << "0X1f" << "31";
    QTest::newRow("address-octal") << "&Address:" << "010" << "8";
    QTest::newRow("address-decimal") << "&Address:" << "4096" << "4096";
    QTest::newRow("address-not-a-number") << "&Address:" << "abc" << "0";
    QTest::newRow("address-negative") << "&Address:" << "-1" << "0";
    // Thread text that holds no number stands for all threads, kept as -1.
    QTest::newRow("thread-all") << "&Threads:" << "(all)" << "-1";
    QTest::newRow("thread-empty") << "&Threads:" << "" << "-1";
    QTest::newRow("thread-not-a-number") << "&Threads:" << "x" << "-1";
    QTest::newRow("thread-number") << "&Threads:" << "3" << "3";
    QTest::newRow("line-number") << "&Line number:" << "12" << "12";
    QTest::newRow("line-not-a-number") << "&Line number:" << "12x" << "0";
    // The letters outside ASCII show that the condition is stored as UTF-8; another encoding would
    // not read back as the same text.
    QTest::newRow("condition-utf8") << "C&ondition:" << "s == \"Grüße\"" << "s == \"Grüße\"";
    // White space goes from both ends only; the line break between the two commands has to stay.
    QTest::newRow("commands-trimmed") << "&Commands:" << "  bt\nprint x \n" << "bt\nprint x";
}

void tst_BreakView::dialogReadsFields()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    // The type must suit the field under test: the address rows start from an address breakpoint,
    // the others from file and line.
    const bool byAddress = label == "&Address:";
    BreakpointParameters start(byAddress ? BreakpointByAddress : BreakpointByFileAndLine);
    start.fileName = "/tmp/main.cpp";
    start.lineNumber = 7;
    // The start values differ from the expected ones in each row, 0x1234 being 4660 for example,
    // so a field that was not read back shows up as its old value.
    start.address = byAddress ? 0x1234 : 0;
    start.threadSpec = 5;
    start.condition = "old";
    start.command = "old";

    QString shown;
    const DialogResult result = runBreakpointDialog(start, [&](QDialog *dialog) {
        // The commands are in a text edit and the other fields in line edits; the null result of
        // the first lookup selects the second branch.
        if (auto lineEdit = field<QLineEdit>(dialog, label)) {
            // Taken before the edit, to check how a stored value is displayed: the address as
            // 0x1234, the thread as 5.
            shown = lineEdit->text();
            lineEdit->setText(text);
        } else if (auto textEdit = field<QTextEdit>(dialog, label)) {
            textEdit->setPlainText(text);
        }
    });
    // Each row's text stands for a value other than the start value, so the dialog has to report a
    // change.
    QVERIFY(result.changed);

    QString read;
    if (byAddress) {
        QCOMPARE(shown, QString("0x1234"));
        read = QString::number(result.data.address);
    } else if (label == "&Threads:") {
        QCOMPARE(shown, QString("5"));
        read = QString::number(result.data.threadSpec);
    } else if (label == "&Line number:") {
        read = QString::number(result.data.lineNumber);
    } else if (label == "C&ondition:") {
        read = QString::fromUtf8(result.data.condition);
    } else {
        read = result.data.command;
    }
    QCOMPARE(read, expected);
}

// The spin box shows the count in the user's locale; what is read back
// must be the count, not 0.
void tst_BreakView::dialogReadsIgnoreCountInLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("count");

    QTest::newRow("c") << QLocale::c() << 1234;
    QTest::newRow("german") << QLocale(QLocale::German, QLocale::Germany) << 1234567;
    // This locale writes 42 with digits other than 0 to 9. QString::toInt() knows only the C
    // locale and would read such text as 0.
    QTest::newRow("arabic-digits") << QLocale(QLocale::Arabic, QLocale::Egypt) << 42;
}

void tst_BreakView::dialogReadsIgnoreCountInLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(int, count);

    // A default-constructed QLocale is a copy of the current default, kept here for restoring it.
    const QLocale saved;
    // Widgets take their locale when they are created, so the default has to change before the
    // dialog is made.
    QLocale::setDefault(locale);
    BreakpointParameters start(BreakpointByFileAndLine);
    start.fileName = "/tmp/main.cpp";
    start.lineNumber = 7;
    const DialogResult result = runBreakpointDialog(start, [&](QDialog *dialog) {
        auto spinBox = field<QSpinBox>(dialog, "&Ignore count:");
        QVERIFY(spinBox);
        spinBox->setValue(count);
    });
    // Restored ahead of the checks, since a failing one returns at once and would leave the locale
    // changed for later tests.
    QLocale::setDefault(saved);
    QVERIFY(result.changed);
    QCOMPARE(result.data.ignoreCount, count);
    // The mask is a result of its own: a right count without its bit would still hide the change
    // from code that looks at the mask.
    QVERIFY(result.parts & IgnoreCountChanged);
}

void tst_BreakView::dialogTypeChangeKeepsWhatWasTyped()
{
    BreakpointParameters start(BreakpointByFileAndLine);
    start.fileName = "/tmp/main.cpp";
    start.lineNumber = 12;
    // Lets the test follow the flag through the types: it stays checked for a function, is shown
    // unchecked at main, and must be back at the end.
    start.oneShot = true;

    const DialogResult result = runBreakpointDialog(start, [](QDialog *dialog) {
        auto file = field<Utils::PathChooser>(dialog, "&File name:");
        auto line = field<QLineEdit>(dialog, "&Line number:");
        auto function = field<QLineEdit>(dialog, "Fun&ction:");
        auto oneShot = field<QCheckBox>(dialog, "&One shot only:");
        auto module = field<QLineEdit>(dialog, "&Module:");
        auto condition = field<QLineEdit>(dialog, "C&ondition:");
        // A missing field ends this callback before a null pointer is used; the dialog is then
        // accepted as it stands.
        QVERIFY(file && line && function && oneShot && module && condition);
        QCOMPARE(file->path(), QString("/tmp/main.cpp"));
        QCOMPARE(line->text(), QString("12"));
        QVERIFY(!function->isEnabled());

        // The tracepoint rows never show.
        for (const char *hidden : {"T&racepoint only:", "&Message:"})
            QVERIFY2(!label(dialog, hidden)->isVisibleTo(dialog), hidden);
        QVERIFY(label(dialog, "&Commands:")->isVisibleTo(dialog));

        // The one edit that has to last; what follows changes the type to and fro and ends where
        // it began.
        module->setText("libfoo");
        chooseType(dialog, BreakpointByFunction);
        // File and line are shown empty for a function breakpoint, but the dialog has to remember
        // them for the way back.
        QCOMPARE(file->path(), QString());
        QCOMPARE(line->text(), QString());
        QVERIFY(!line->isEnabled());
        QVERIFY(function->isEnabled());
        QVERIFY(oneShot->isChecked());
        // Typed now and expected again after two more type changes, though the field is shown
        // empty in between.
        function->setText("foo");

        chooseType(dialog, BreakpointByFileAndLine);
        QCOMPARE(file->path(), QString("/tmp/main.cpp"));
        QCOMPARE(line->text(), QString("12"));
        QCOMPARE(module->text(), QString("libfoo"));
        // Empty on display only: "foo" is recalled once the function type is chosen again.
        QCOMPARE(function->text(), QString());

        // Throw keeps the module but cannot edit it.
        chooseType(dialog, BreakpointAtThrow);
        QCOMPARE(module->text(), QString("libfoo"));
        QVERIFY(!module->isEnabled());
        QVERIFY(condition->isEnabled());
        QCOMPARE(file->path(), QString());

        chooseType(dialog, BreakpointByFunction);
        QCOMPARE(function->text(), QString("foo"));

        chooseType(dialog, BreakpointAtMain);
        // For this type the fields show fixed values: the name main, no one shot flag, and nothing
        // to type in.
        QCOMPARE(function->text(), QString("main"));
        QVERIFY(!function->isEnabled());
        QVERIFY(!condition->isEnabled());
        QVERIFY(!oneShot->isChecked());
        QVERIFY(!oneShot->isEnabled());

        // Back to the first type, so that the accepted data can differ from the start in the
        // module alone.
        chooseType(dialog, BreakpointByFileAndLine);
    });
    QVERIFY(result.changed);
    QCOMPARE(result.data.type, BreakpointByFileAndLine);
    QCOMPARE(result.data.fileName, QString("/tmp/main.cpp"));
    QCOMPARE(result.data.lineNumber, 12);
    QCOMPARE(result.data.functionName, QString());
    QCOMPARE(result.data.module, QString("libfoo"));
    // An exact comparison: visiting other types must not count as a change of file, line, function
    // or one shot flag.
    QCOMPARE(result.parts, BreakpointChangeMask(ModuleChanged));
}

void tst_BreakView::dialogFollowsEngineCapabilities_data()
{
    QTest::addColumn<unsigned>("capabilities");
    QTest::addColumn<bool>("condition");
    QTest::addColumn<bool>("module");

    // Qt Test wants exactly the type of the column, so the value is written 0u; a plain 0 is an
    // int.
    QTest::newRow("none") << 0u << false << false;
    QTest::newRow("condition") << BreakpointConditionCapability << true << false;
    // Compared with the row above only the 0x800 bit is new, and with it the module field becomes
    // enabled.
    QTest::newRow("condition-and-module") << (BreakpointConditionCapability | 0x800u) << true << true;
}

void tst_BreakView::dialogFollowsEngineCapabilities()
{
    QFETCH(unsigned, capabilities);
    QFETCH(bool, condition);
    QFETCH(bool, module);

    m_engine = std::make_unique<DebuggerTestEngine>(DebuggerRunParameters(), capabilities);
    fillView({true});
    const Breakpoint breakpoint = handler()->allBreakpoints().first();
    // Must come before the dialog opens, because the dialog follows the capabilities of the
    // breakpoint's engine. Breakpoint is a handle, so a const one can still change what it refers
    // to.
    breakpoint.setEngine(m_engine.get());

    // Collected in the callback and compared afterwards: a comparison failing inside it would
    // return before reject() and leave the dialog open.
    QList<bool> enabled;
    DialogCatcher catcher([&enabled](QDialog *dialog) {
        for (const char *name : {"C&ondition:", "&Module:", "Fun&ction:", "&Ignore count:"})
            enabled << field<QWidget>(dialog, name)->isEnabled();
        dialog->reject();
    });
    BreakTreeView::editSingleBreakpoint(breakpoint, nullptr);
    // The first two flags follow the capabilities; function and ignore count are enabled in each
    // row.
    QCOMPARE(enabled, QList<bool>({condition, module, true, true}));
}

void tst_BreakView::addFromEmptySpace()
{
    // Ten pixels above the lower edge of the viewport, below the rows, so no breakpoint is under
    // the mouse.
    const QPoint emptySpace(20, m_view->viewport()->height() - 10);

    {
        // Unchanged: nothing differs from the defaults, so nothing is added.
        DialogCatcher catcher([](QDialog *dialog) { dialog->accept(); });
        QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, emptySpace);
        // Shows that a dialog did open; without this, the empty handler below could also mean that
        // the double click did nothing.
        QCOMPARE(catcher.titles, QStringList({"Add Breakpoint"}));
    }
    QCOMPARE(handler()->allBreakpoints().size(), 0);

    {
        // The earlier catcher ended with its scope, so this one alone answers the second dialog.
        DialogCatcher catcher([](QDialog *dialog) {
            field<Utils::PathChooser>(dialog, "&File name:")->setPath("/tmp/main.cpp");
            field<QLineEdit>(dialog, "&Line number:")->setText("21");
            field<QLineEdit>(dialog, "C&ondition:")->setText("s == \"x\"");
            dialog->accept();
        });
        QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {}, emptySpace);
        QCOMPARE(catcher.titles, QStringList({"Add Breakpoint"}));
    }
    const Breakpoints added = handler()->allBreakpoints();
    QCOMPARE(added.size(), 1);
    QCOMPARE(added.first().type(), BreakpointByFileAndLine);
    QCOMPARE(added.first().fileName(), QString("/tmp/main.cpp"));
    QCOMPARE(added.first().lineNumber(), 21);
    QCOMPARE(added.first().condition(), QByteArray("s == \"x\""));
}

void tst_BreakView::doubleClickOnColumns()
{
    fillView({true});
    const Breakpoint breakpoint = handler()->allBreakpoints().first();
    const QModelIndex lineCell = m_view->model()->index(0, BreakHandler::LineColumn);
    const QModelIndex conditionCell = m_view->model()->index(0, BreakHandler::ConditionColumn);

    {
        DialogCatcher catcher;
        QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {},
                           m_view->visualRect(lineCell).center());
        // A double click in the line column opens no dialog, while one in the condition column
        // does.
        QCOMPARE(catcher.titles, QStringList());
    }
    {
        DialogCatcher catcher([](QDialog *dialog) {
            field<QLineEdit>(dialog, "C&ondition:")->setText("i > 2");
            dialog->accept();
        });
        QTest::mouseDClick(m_view->viewport(), Qt::LeftButton, {},
                           m_view->visualRect(conditionCell).center());
        QCOMPARE(catcher.titles, QStringList({"Edit Breakpoint Properties"}));
    }
    QCOMPARE(breakpoint.condition(), QByteArray("i > 2"));
    // Accepting the dialog must leave the fields that were not edited as they were.
    QCOMPARE(breakpoint.functionName(), QString("f1"));
}

void tst_BreakView::editFromOutsideRunsTheDialog()
{
    fillView({true});
    const Breakpoint breakpoint = handler()->allBreakpoints().first();
    QWidget parent;
    QWidget *shownParent = nullptr;
    DialogCatcher catcher([&shownParent](QDialog *dialog) {
        // Read while the dialog is up, since it may be gone when editBreakpoint() returns.
        shownParent = dialog->parentWidget();
        field<QLineEdit>(dialog, "Fun&ction:")->setText("g");
        dialog->accept();
    });
    // Called on the class, without m_view, as other parts of the program do; the parent passed in
    // has to become the dialog's parent.
    BreakTreeView::editBreakpoint(breakpoint, &parent);
    QCOMPARE(catcher.titles, QStringList({"Edit Breakpoint Properties"}));
    QCOMPARE(shownParent, &parent);
    QCOMPARE(breakpoint.functionName(), QString("g"));
}

void tst_BreakView::deleteKey_data()
{
    QTest::addColumn<int>("currentRow");
    QTest::addColumn<QList<int>>("selectedRows");
    QTest::addColumn<QStringList>("remaining");
    QTest::addColumn<QString>("current");

    // Row 1 is f2. With nothing selected the current row is deleted, and f3, which moves up into
    // row 1, becomes current.
    QTest::newRow("current-row-only") << 1 << QList<int>() << QStringList({"f1", "f3"}) << "f3";
    // No row follows the deleted one, so the current row moves back to f2.
    QTest::newRow("last-current-row") << 2 << QList<int>() << QStringList({"f1", "f2"}) << "f2";
    // Row -1 gives an invalid index, so there is neither a current row nor a selection and the key
    // deletes nothing.
    QTest::newRow("no-current-row") << -1 << QList<int>() << QStringList({"f1", "f2", "f3"})
                                    << "";
    // The current row 0 is not selected: rows 1 and 2 go, and f1 stays and remains current.
    QTest::newRow("selection-wins") << 0 << QList<int>({1, 2}) << QStringList({"f1"}) << "f1";
}

void tst_BreakView::deleteKey()
{
    QFETCH(int, currentRow);
    QFETCH(QList<int>, selectedRows);
    QFETCH(QStringList, remaining);
    QFETCH(QString, current);

    fillView({true, true, true});
    QAbstractItemModel *model = m_view->model();
    QItemSelectionModel *selection = m_view->selectionModel();
    // Drops the current index as well as the selection, so each row of the table starts from a
    // known state.
    selection->clear();
    // NoUpdate makes the row current without selecting it, which keeps the current row and the
    // selection apart.
    selection->setCurrentIndex(model->index(currentRow, 0), QItemSelectionModel::NoUpdate);
    for (int row : selectedRows) {
        selection->select(model->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    QTest::keyClick(m_view.get(), Qt::Key_Delete);
    // The removal may need the event loop to finish, so the comparison is repeated until it holds
    // or times out.
    QTRY_COMPARE(functionNames(), remaining);
    const QModelIndex currentIndex = m_view->currentIndex();
    QCOMPARE(currentIndex.isValid() ? handler()->breakpointForIndex(currentIndex).functionName()
                                    : QString(),
             current);
}

void tst_BreakView::spaceTogglesSelected()
{
    // f1 and f2 start with different flags and are both selected; f3 stays outside the selection
    // as a control.
    fillView({true, false, true});
    QAbstractItemModel *model = m_view->model();
    QItemSelectionModel *selection = m_view->selectionModel();
    selection->select(QItemSelection(model->index(0, 0), model->index(1, 0)),
                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    const Breakpoints all = handler()->allBreakpoints();

    // All selected ones take the opposite of the first one's flag.
    QTest::keyClick(m_view.get(), Qt::Key_Space);
    // f1 was enabled, so both become disabled. Toggling each on its own would have enabled f2.
    QVERIFY(!all.at(0).isEnabled());
    QVERIFY(!all.at(1).isEnabled());
    QVERIFY(all.at(2).isEnabled());

    // Selected again, so that the second key press does not depend on the selection surviving the
    // first.
    selection->select(QItemSelection(model->index(0, 0), model->index(1, 0)),
                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(m_view.get(), Qt::Key_Space);
    QVERIFY(all.at(0).isEnabled());
    QVERIFY(all.at(1).isEnabled());
}

void tst_BreakView::contextMenu_data()
{
    QTest::addColumn<QList<bool>>("breakpoints");
    QTest::addColumn<int>("selected");
    QTest::addColumn<bool>("onRow");
    QTest::addColumn<unsigned>("capabilities");
    QTest::addColumn<QStringList>("expected");

    // In the expected lists "--" separates groups of entries, and a leading "-" marks an entry
    // that is disabled, such as Delete All without breakpoints.
    const QStringList tail = {"--", "Use Tooltips in Breakpoints View when Debugging", "--",
                              "Configure Debugger..."};
    const QStringList addressTail = {"--", "Use Tooltips in Breakpoints View when Debugging",
                                     "Show Address Data in Breakpoints View when Debugging", "--",
                                     "Configure Debugger..."};

    QTest::newRow("empty-space-no-breakpoints")
        << QList<bool>() << 0 << false << 0u
        << QStringList({"Add Breakpoint...", "-Delete Selected Breakpoints",
                        "-Edit Breakpoint...", "-Associate Breakpoint With Thread 0",
                        "-Disable Breakpoint", "--", "-Delete All Breakpoints", "--",
                        "-Synchronize Breakpoints"}) + tail;
    // One breakpoint exists but is neither selected nor under the mouse, so Delete All is the one
    // entry that becomes usable.
    QTest::newRow("empty-space-with-breakpoints")
        << QList<bool>({true}) << 0 << false << 0u
        << QStringList({"Add Breakpoint...", "-Delete Selected Breakpoints",
                        "-Edit Breakpoint...", "-Associate Breakpoint With Thread 0",
                        "-Disable Breakpoint", "--", "Delete All Breakpoints", "--",
                        "-Synchronize Breakpoints"}) + tail;
    // Nothing is selected, so the menu is about the row under the mouse. That is the last row, a
    // disabled breakpoint, hence Enable.
    QTest::newRow("row-of-disabled-breakpoint")
        << QList<bool>({true, false}) << 0 << true << 0u
        << QStringList({"Add Breakpoint...", "Delete Selected Breakpoints",
                        "Edit Breakpoint...", "Associate Breakpoint With Thread 0",
                        "Enable Breakpoint", "--", "Delete All Breakpoints", "--",
                        "-Synchronize Breakpoints"}) + tail;
    // The click is in empty space, so the selection counts. Its first breakpoint is enabled, hence
    // Disable, although the second is already disabled.
    QTest::newRow("two-selected-engine-with-address-data")
        << QList<bool>({true, false}) << 2 << false << AddressDataCapability
        << QStringList({"Add Breakpoint...", "Delete Selected Breakpoints",
                        "Edit Breakpoint...", "Associate Breakpoint With Thread 0",
                        "Disable Selected Breakpoints", "--", "Delete All Breakpoints", "--",
                        "-Synchronize Breakpoints"}) + addressTail;
}

void tst_BreakView::contextMenu()
{
    QFETCH(QList<bool>, breakpoints);
    QFETCH(int, selected);
    QFETCH(bool, onRow);
    QFETCH(unsigned, capabilities);
    QFETCH(QStringList, expected);

    // Zero means no engine at all here, not an engine without capabilities.
    if (capabilities) {
        m_engine = std::make_unique<DebuggerTestEngine>(DebuggerRunParameters(), capabilities);
        dd->switchToEngine(m_engine.get());
    }
    fillView(breakpoints);
    QAbstractItemModel *model = m_view->model();
    // The selection runs from the top row: 2 selects rows 0 and 1, and 0 leaves it empty, which
    // also avoids asking for row -1.
    if (selected) {
        m_view->selectionModel()->select(
            QItemSelection(model->index(0, 0), model->index(selected - 1, 0)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // The last row is the one under the mouse.
    const QPoint pos = onRow ? m_view->visualRect(model->index(breakpoints.size() - 1, 0)).center()
                             : QPoint(20, m_view->viewport()->height() - 10);
    QCOMPARE(useContextMenu(m_view.get(), pos), expected);
}

void tst_BreakView::associateWithThreadZero()
{
    fillView({true, true});
    const Breakpoints all = handler()->allBreakpoints();
    const QPoint secondRow = m_view->visualRect(m_view->model()->index(1, 0)).center();
    useContextMenu(m_view.get(), secondRow, "Associate Breakpoint With Thread 0");
    // Only the row under the mouse changes. Thread 0 is a real thread and must not be confused
    // with -1, which means no particular one.
    QCOMPARE(all.at(0).threadSpec(), -1);
    QCOMPARE(all.at(1).threadSpec(), 0);
}

void tst_BreakView::multiBreakpointDialog_data()
{
    QTest::addColumn<unsigned>("capabilities");
    QTest::addColumn<QString>("typedCondition");
    QTest::addColumn<QByteArray>("expectedCondition");

    // Kept as UTF-8, like the single breakpoint dialog keeps it.
    QTest::newRow("condition-row") << BreakpointConditionCapability << "name == \"Müller\""
                                   << QByteArray("name == \"Müller\"");
    // No row to type in: every breakpoint gets the first one's condition.
    QTest::newRow("no-condition-row") << 0u << QString() << QByteArray("k == 1");
}

void tst_BreakView::multiBreakpointDialog()
{
    QFETCH(unsigned, capabilities);
    QFETCH(QString, typedCondition);
    QFETCH(QByteArray, expectedCondition);

    // The engine has to be current before the dialog opens, because its capabilities decide
    // whether there is a condition row.
    m_engine = std::make_unique<DebuggerTestEngine>(DebuggerRunParameters(), capabilities);
    dd->switchToEngine(m_engine.get());
    // f1 alone gets values of its own, so the prefilled fields prove that the dialog starts from
    // the first selected breakpoint.
    BreakpointParameters first = functionBreakpoint("f1");
    first.condition = "k == 1";
    first.threadSpec = 2;
    first.ignoreCount = 4;
    handler()->appendBreakpoint(first);
    handler()->appendBreakpoint(functionBreakpoint("f2"));
    QAbstractItemModel *model = m_view->model();
    m_view->selectionModel()->select(QItemSelection(model->index(0, 0), model->index(1, 0)),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);

    QStringList prefilled;
    bool conditionShown = false;
    DialogCatcher catcher([&](QDialog *dialog) {
        const QList<QLineEdit *> edits = dialog->findChildren<QLineEdit *>();
        auto thread = field<QLineEdit>(dialog, "&Threads:");
        auto ignore = field<QSpinBox>(dialog, "&Ignore count:");
        QVERIFY(thread && ignore);
        // The mnemonic is on another letter than in the single breakpoint dialog, so its label
        // text "C&ondition:" would find nothing here.
        auto condition = field<QLineEdit>(dialog, "&Condition:");
        conditionShown = condition && condition->isVisibleTo(dialog);
        // Without the capability the row has to be missing, not just hidden: a hidden one would
        // add its text to prefilled and break the comparison below.
        if (condition) {
            prefilled << condition->text();
            condition->setText(typedCondition);
        }
        prefilled << QString::number(ignore->value()) << thread->text();
        ignore->setValue(3);
        // No number, so it reads as -1 and replaces thread 2 of f1 by all threads.
        thread->setText("x");
        dialog->accept();
    });
    // Opened over empty space, so the entry works on the two selected rows and not on a row under
    // the mouse.
    useContextMenu(m_view.get(), QPoint(20, m_view->viewport()->height() - 10),
                   "Edit Breakpoint...");
    QCOMPARE(catcher.titles, QStringList({"Edit Breakpoint Properties"}));
    QCOMPARE(conditionShown, bool(capabilities));
    QCOMPARE(prefilled, (capabilities ? QStringList({"k == 1", "4", "2"})
                                      : QStringList({"4", "2"})));

    for (const Breakpoint &breakpoint : handler()->allBreakpoints()) {
        QCOMPARE(breakpoint.condition(), expectedCondition);
        QCOMPARE(breakpoint.ignoreCount(), 3);
        QCOMPARE(breakpoint.threadSpec(), -1);
    }
}

void tst_BreakView::deleteAllDoNotAskAgain()
{
    QSettings *settings = Core::ICore::settings();
    // The answers are kept in the settings and could come from an earlier run. The reset at the
    // end is not enough, since a failing check returns before it.
    Utils::CheckableMessageBox::resetSuppressedQuestions(settings);
    fillView({true, true});
    const QPoint emptySpace(20, m_view->viewport()->height() - 10);

    QString question;
    {
        DialogCatcher catcher([&question](QDialog *dialog) {
            question = dialog->property("text").toString();
            buttonNamed(dialog, "No")->click();
        });
        useContextMenu(m_view.get(), emptySpace, "Delete All Breakpoints");
        QCOMPARE(catcher.titles, QStringList({"Remove All Breakpoints"}));
    }
    QCOMPARE(question, QString("Are you sure you want to remove all breakpoints from all files "
                               "in the current session?"));
    QCOMPARE(functionNames(), QStringList({"f1", "f2"}));

    {
        DialogCatcher catcher([](QDialog *dialog) {
            // Ticked first, because clicking Yes closes the dialog.
            buttonNamed(dialog, "Do not ask again")->click();
            buttonNamed(dialog, "Yes")->click();
        });
        useContextMenu(m_view.get(), emptySpace, "Delete All Breakpoints");
        QCOMPARE(catcher.titles, QStringList({"Remove All Breakpoints"}));
    }
    QTRY_COMPARE(functionNames(), QStringList());
    QVERIFY(!Utils::CheckableMessageBox::shouldAsk(settings, "RemoveAllBreakpoints"));

    fillView({true, true});
    {
        // The question is now suppressed, so the deletion must go ahead without any dialog to
        // catch.
        DialogCatcher catcher;
        useContextMenu(m_view.get(), emptySpace, "Delete All Breakpoints");
        QCOMPARE(catcher.titles, QStringList());
    }
    QTRY_COMPARE(functionNames(), QStringList());
    Utils::CheckableMessageBox::resetSuppressedQuestions(settings);
}

void tst_BreakView::addressColumnFollowsSetting()
{
    Utils::SavedAction *setting = settingAction(UseAddressInBreakpointsView);
    QVERIFY(m_view->isColumnHidden(BreakHandler::AddressColumn));
    setting->setValue(true);
    QVERIFY(!m_view->isColumnHidden(BreakHandler::AddressColumn));
    // The neighbouring check makes sure that the setting shows the address column alone and leaves
    // the threads column visible.
    QVERIFY(!m_view->isColumnHidden(BreakHandler::ThreadsColumn));
    setting->setValue(false);
    QVERIFY(m_view->isColumnHidden(BreakHandler::AddressColumn));

    // A view made while the setting is on shows the column from the start.
    setting->setValue(true);
    // A local view, destroyed before cleanup() turns the setting off again.
    BreakTreeView other;
    other.setModel(handler()->model());
    QVERIFY(!other.isColumnHidden(BreakHandler::AddressColumn));
}

// The tests need the handler and the settings of a running host, which initTestCase() checks, so
// this stands in place of QTEST_MAIN.
int main(int argc, char **argv)
{
    tst_BreakView test;
    return TestLib::runTestsInsideVortane(&test, argc, argv);
}

#include "tst_breakview.moc"
