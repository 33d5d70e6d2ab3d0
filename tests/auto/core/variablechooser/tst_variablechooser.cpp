/*
 * Drives the variable chooser through real widgets: focus, clicks, key presses and the context
 * menu, then checks edit texts, model contents and visibility. init() builds a new dialog for each
 * test function and data row, with edits the chooser serves and one it does not, and cleanup()
 * takes it down. Most tests go the same way: focus() an edit, openChooser() by the button that
 * appears inside it, find an entry with variableIndex() and act on it. openChooser() works on
 * whichever edit holds the focus, so focus() has to come first. Changes that arrive through the
 * event loop are polled for with the QTRY macros.
 */
#include <core/variablechooser.h>

#include <utils/iconbutton.h>
#include <utils/macroexpander.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using namespace Core;

namespace {

// Counts Escape presses that get through to the watched edit.
class EscapeCounter : public QObject
{
public:
    // Returning false for every event lets it travel on to the edit, so counting does not change
    // what the edit or the chooser does with the key.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress
                && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
            ++count;
        }
        return false;
    }

    int count = 0;
};

// Text "abcdef" with "cd" selected.
template <class Edit>
Edit *selectMiddle(Edit *edit)
{
    // Works for both QTextEdit and QPlainTextEdit, which share these cursor calls but no base
    // class that offers them. The first setPosition() moves anchor and cursor to 2, the second
    // moves only the cursor to 4, which selects "cd".
    edit->setPlainText("abcdef");
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(2);
    cursor.setPosition(4, QTextCursor::KeepAnchor);
    // textCursor() returns a copy, so the selection shows in the edit only after the cursor is set
    // back.
    edit->setTextCursor(cursor);
    return edit;
}

// Writes a subtree as text, recursing into column 0: a leaf gives its name, a group gives its name
// and its children in brackets. A group S1 with the child S1:X becomes "S1[S1:X]".
QString dump(const QModelIndex &index)
{
    QString text = index.data().toString();
    const QAbstractItemModel *model = index.model();
    // A lazily filled group can report children while it still has no rows. Such a group is
    // written like a leaf, without empty brackets.
    if (!model->hasChildren(index) || model->rowCount(index) == 0)
        return text;
    QStringList children;
    for (int row = 0; row < model->rowCount(index); ++row)
        children.append(dump(model->index(row, 0, index)));
    return text + '[' + children.join(',') + ']';
}

} // namespace

class tst_VariableChooser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void groupOrder();
    void insertOverSelection_data();
    void insertOverSelection();
    void ownVariableDisabled();
    void escape_data();
    void escape();
    void escapeInChooser();
    void targetHiddenOrResized();
    void focusLeavesMarkedEdit();
    void subExpanders_data();
    void subExpanders();
    void contextMenu_data();
    void contextMenu();
    void description_data();
    void description();
    void nullWidget();

private:
    void focus(QWidget *widget);
    void openChooser();
    QModelIndex variableIndex(const QString &name) const;

    // Owns the edits and the first chooser through Qt parenthood, so the raw pointers below are
    // valid only between init() and cleanup().
    std::unique_ptr<QWidget> m_dialog;
    std::unique_ptr<Utils::MacroExpander> m_expander;
    QLineEdit *m_lineEdit = nullptr;
    QLineEdit *m_ownEdit = nullptr;
    QLineEdit *m_unmarked = nullptr;
    QTextEdit *m_textEdit = nullptr;
    QPlainTextEdit *m_plainTextEdit = nullptr;
    // Sits in a box inside the dialog, to cover edits that are not direct children.
    QLineEdit *m_nestedEdit = nullptr;
    VariableChooser *m_chooser = nullptr;
    QTreeView *m_tree = nullptr;
};

void tst_VariableChooser::initTestCase()
{
    // Qt does not register resources by itself when they are linked in from a static library; the
    // macro does it by hand and has to be used outside any namespace.
    Q_INIT_RESOURCE(variablechooser);
}

void tst_VariableChooser::init()
{
    m_expander.reset(new Utils::MacroExpander);
    m_expander->setDisplayName("Test variables");
    // The three values each serve a case: markup that must be escaped when it is described, an
    // empty value, and an ampersand that a menu would take as a mnemonic.
    m_expander->registerVariable("Name", "The name.", [] { return QString("<b>x</b>"); });
    m_expander->registerVariable("Other", "Another one.", [] { return QString(); });
    m_expander->registerVariable("Amp", "Project name.", [] { return QString("R&D"); });

    m_dialog.reset(new QWidget);
    auto layout = new QVBoxLayout(m_dialog.get());
    layout->addWidget(m_lineEdit = new QLineEdit);
    layout->addWidget(m_ownEdit = new QLineEdit);
    layout->addWidget(m_textEdit = new QTextEdit);
    layout->addWidget(m_plainTextEdit = new QPlainTextEdit);
    auto box = new QWidget;
    layout->addWidget(box);
    (new QVBoxLayout(box))->addWidget(m_nestedEdit = new QLineEdit);
    // The order matters: this call marks the edits that are in the dialog now. The edit added
    // after it stays unmarked and serves as the place where no button may appear.
    VariableChooser::addSupportForChildWidgets(m_dialog.get(), m_expander.get());
    layout->addWidget(m_unmarked = new QLineEdit);

    m_chooser = m_dialog->findChild<VariableChooser *>();
    QVERIFY(m_chooser);
    // The second argument names the variable this edit itself defines. ownVariableDisabled()
    // relies on "Name" being that variable.
    m_chooser->addSupportedWidget(m_ownEdit, "Name");
    m_tree = m_chooser->findChild<QTreeView *>();
    QVERIFY(m_tree);

    m_dialog->resize(400, 400);
    m_dialog->show();
    QApplication::setActiveWindow(m_dialog.get());
    // Focus changes only take effect in an active window, so no test may start before the window
    // system has activated the dialog.
    QVERIFY(QTest::qWaitForWindowActive(m_dialog.get()));
}

void tst_VariableChooser::cleanup()
{
    // The dialog goes first because its chooser was given a pointer to the expander.
    m_dialog.reset();
    m_expander.reset();
}

void tst_VariableChooser::focus(QWidget *widget)
{
    // An open chooser may be the active window, and setFocus() on an edit of the dialog would then
    // not change the application's focus widget. Reactivating the dialog makes focus() usable with
    // the chooser open or closed.
    QApplication::setActiveWindow(m_dialog.get());
    widget->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), widget);
}

void tst_VariableChooser::openChooser()
{
    // The button is looked up as a child of the focused edit, so finding it also shows that the
    // edit got one when the focus came in.
    auto button = QApplication::focusWidget()->findChild<Utils::IconButton *>();
    QVERIFY(button);
    QVERIFY(button->isVisible());
    button->click();
    QVERIFY(m_chooser->isVisible());
}

QModelIndex tst_VariableChooser::variableIndex(const QString &name) const
{
    // Starts at the first top-level row and searches recursively, stopping at the first exact
    // match. Without a match the list is empty and value(0) gives an invalid index, which the
    // callers check with isValid().
    const QModelIndexList found = m_tree->model()->match(
        m_tree->model()->index(0, 0), Qt::DisplayRole, name, 1,
        Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

void tst_VariableChooser::groupOrder()
{
    const QAbstractItemModel *model = m_tree->model();
    // The expander given to the dialog comes first and the global group last, although no test
    // registers the global one itself.
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(model->index(0, 0).data().toString(), QString("Test variables"));
    QCOMPARE(model->index(1, 0).data().toString(), QString("Global variables"));
}

void tst_VariableChooser::insertOverSelection_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("line-edit") << "line";
    QTest::newRow("text-edit") << "text";
    QTest::newRow("plain-text-edit") << "plain";
    QTest::newRow("nested-line-edit") << "nested";
}

void tst_VariableChooser::insertOverSelection()
{
    QFETCH(QString, target);

    QWidget *widget = nullptr;
    // Reads the edit anew at each call, so one check serves before and after the insertion for all
    // edit types.
    std::function<QString()> text;
    if (target == "line") {
        m_lineEdit->setText("abcdef");
        // Here the arguments are start and length, so 2, 2 selects "cd", the same stretch
        // selectMiddle() marks with the positions 2 and 4.
        m_lineEdit->setSelection(2, 2);
        widget = m_lineEdit;
        text = [this] { return m_lineEdit->text(); };
    } else if (target == "nested") {
        m_nestedEdit->setText("abcdef");
        m_nestedEdit->setSelection(2, 2);
        widget = m_nestedEdit;
        text = [this] { return m_nestedEdit->text(); };
    } else if (target == "text") {
        widget = selectMiddle(m_textEdit);
        text = [this] { return m_textEdit->toPlainText(); };
    } else {
        widget = selectMiddle(m_plainTextEdit);
        text = [this] { return m_plainTextEdit->toPlainText(); };
    }
    focus(widget);
    openChooser();
    const QPoint center = m_dialog->mapToGlobal(m_dialog->rect().center());
    // The chooser is a window of its own, so pos() is in global coordinates and the dialog's
    // centre has to be mapped before comparing.
    QCOMPARE(m_chooser->pos(),
             center - QPoint(m_chooser->width() / 2, m_chooser->height() / 2));
    // Waits until the chooser really is active. Otherwise the last check, that the dialog becomes
    // active again, could pass without any change of window.
    QTRY_COMPARE(QApplication::activeWindow(), m_chooser);

    // A group inserts nothing.
    emit m_tree->activated(m_tree->model()->index(0, 0));
    QCOMPARE(text(), QString("abcdef"));

    const QModelIndex name = variableIndex("Name");
    QVERIFY(name.isValid());
    // Emitting the signal stands for a double click or Enter on the entry. The text replaces the
    // selected "cd", so "abcdef" becomes "ab%{Name}ef".
    emit m_tree->activated(name);
    QCOMPARE(text(), QString("ab%{Name}ef"));
    QTRY_COMPARE(QApplication::activeWindow(), m_dialog.get());
}

void tst_VariableChooser::ownVariableDisabled()
{
    focus(m_ownEdit);
    openChooser();

    const QModelIndex name = variableIndex("Name");
    const QModelIndex other = variableIndex("Other");
    QVERIFY(name.isValid() && other.isValid());
    // A variable must not be inserted into its own definition, so "Name" loses the enabled flag
    // but stays selectable, and its description can still be read. "Other" keeps both flags.
    QCOMPARE(name.flags(), Qt::ItemFlags(Qt::ItemIsSelectable));
    QCOMPARE(other.flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
}

void tst_VariableChooser::escape_data()
{
    QTest::addColumn<bool>("chooserOpen");
    // Modifiers travel as int, which test data can hold without registering a type, and are turned
    // back into flags for the key click.
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("reachesEdit");
    QTest::addColumn<bool>("closes");

    // An open chooser takes a plain Escape for itself, so the edit sees 0 presses. With the
    // chooser hidden the press passes through, and with Shift it passes and leaves the chooser
    // open.
    QTest::newRow("chooser-open") << true << int(Qt::NoModifier) << 0 << true;
    QTest::newRow("chooser-hidden") << false << int(Qt::NoModifier) << 1 << true;
    QTest::newRow("shift-escape") << true << int(Qt::ShiftModifier) << 1 << false;
}

void tst_VariableChooser::escape()
{
    QFETCH(bool, chooserOpen);
    QFETCH(int, modifiers);
    QFETCH(int, reachesEdit);
    QFETCH(bool, closes);

    // Installed before the chooser's own filter, so it sees only what passes;
    // the chooser installs its filter when the edit gets the focus.
    focus(m_unmarked);
    EscapeCounter counter;
    m_lineEdit->installEventFilter(&counter);
    focus(m_lineEdit);
    if (chooserOpen) {
        openChooser();
        // Opening the chooser may have moved the focus to it, while the key has to be pressed in
        // the edit with the chooser still open.
        focus(m_lineEdit);
    }

    QTest::keyClick(m_lineEdit, Qt::Key_Escape, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(counter.count, reachesEdit);
    if (closes) {
        QTRY_VERIFY(!m_chooser->isVisible());
    } else {
        // Gives a close that was only queued the chance to happen before the chooser is declared
        // still open.
        QCoreApplication::processEvents();
        QVERIFY(m_chooser->isVisible());
    }
}

void tst_VariableChooser::escapeInChooser()
{
    focus(m_lineEdit);
    openChooser();
    // Sent straight to the chooser, so no edit is involved. sendEvent() returns the result of the
    // handling, which shows that the chooser took the key.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QVERIFY(QApplication::sendEvent(m_chooser, &press));
    QTRY_VERIFY(!m_chooser->isVisible());
}

void tst_VariableChooser::targetHiddenOrResized()
{
    m_lineEdit->resize(300, 40);
    focus(m_lineEdit);
    auto button = m_lineEdit->findChild<Utils::IconButton *>();
    QVERIFY(button);
    // Resized after the button appeared, so the button has to follow its edit.
    m_lineEdit->resize(200, 30);
    const int margin = button->pixmap().width() + 8;
    // The button sticks to the right edge and is never taller than the edit. With a pixmap 16 wide
    // the margin is 24, which gives x = 200 - 24 - 4 = 172, width 28 and height 30 - max(0, 2) =
    // 28.
    QCOMPARE(button->geometry(), QRect(200 - margin - 4, 0, margin + 4, 30 - qMax(0, 30 - margin - 4)));

    openChooser();
    m_lineEdit->hide();
    // Checked without waiting: hiding the edit has to close the chooser before hide() returns.
    QVERIFY(!m_chooser->isVisible());
}

void tst_VariableChooser::focusLeavesMarkedEdit()
{
    m_lineEdit->resize(300, 40);
    focus(m_lineEdit);
    // The guarded pointer turns null if the button is deleted. It must survive the loss of focus,
    // detached from the edit, so that it can be used again.
    QPointer<Utils::IconButton> button = m_lineEdit->findChild<Utils::IconButton *>();
    QVERIFY(button);
    const int margin = button->pixmap().width() + 8;
    // The right text margin keeps typed text from running under the button. It has to go back to
    // zero once the button leaves.
    QCOMPARE(m_lineEdit->textMargins(), QMargins(0, 0, margin, 0));
    const int height = m_lineEdit->height();
    QCOMPARE(button->geometry(), QRect(m_lineEdit->width() - margin - 4, 0, margin + 4,
                                       height - qMax(0, height - margin - 4)));
    openChooser();

    focus(m_unmarked);
    QTRY_VERIFY(!m_chooser->isVisible());
    QVERIFY(button);
    QVERIFY(!button->isVisible());
    QVERIFY(!button->parent());
    QCOMPARE(m_lineEdit->textMargins(), QMargins());
    QVERIFY(!m_unmarked->findChild<Utils::IconButton *>());
}

void tst_VariableChooser::subExpanders_data()
{
    QTest::addColumn<bool>("accumulating");
    QTest::addColumn<bool>("selfCycle");
    QTest::addColumn<QString>("expected");

    // An accumulating expander lists the variables of its sub-expanders among its own, otherwise
    // each sub-expander gets a group. An expander that reaches itself adds nothing, so the first
    // and last rows expect the same text.
    QTest::newRow("accumulating") << true << false << "Outer[Outer:A,S1:X,S2:Y]";
    QTest::newRow("sub-groups") << false << false << "Outer[Outer:A,S1[S1:X],S2[S2:Y]]";
    QTest::newRow("accumulating-reaches-itself") << true << true << "Outer[Outer:A,S1:X,S2:Y]";
}

void tst_VariableChooser::subExpanders()
{
    QFETCH(bool, accumulating);
    QFETCH(bool, selfCycle);
    QFETCH(QString, expected);

    Utils::MacroExpander outer, s1, s2;
    outer.setDisplayName("Outer");
    s1.setDisplayName("S1");
    s2.setDisplayName("S2");
    outer.registerVariable("Outer:A", "A.", [] { return QString(); });
    s1.registerVariable("S1:X", "X.", [] { return QString(); });
    s2.registerVariable("S2:Y", "Y.", [] { return QString(); });
    outer.setAccumulating(accumulating);
    outer.registerSubProvider([&s1] { return &s1; });
    // An empty provider function is registered on purpose; it must leave no trace in the expected
    // text.
    outer.registerSubProvider({});
    if (selfCycle)
        outer.registerSubProvider([&outer] { return &outer; });
    outer.registerSubProvider([&s2] { return &s2; });

    int calls = 0;
    auto chooser = new VariableChooser(m_dialog.get());
    // The counter shows that adding a provider and a widget does not yet call it. The expander is
    // asked for only when the model needs it.
    chooser->addMacroExpanderProvider([&] { ++calls; return &outer; });
    chooser->addSupportedWidget(m_unmarked);
    QCOMPARE(calls, 0);

    auto tree = chooser->findChild<QTreeView *>();
    const QModelIndex group = tree->model()->index(0, 0);
    // The group's children are loaded on demand. expandAll() makes the view fetch them, nested
    // groups included, before dump() reads the rows.
    QVERIFY(tree->model()->canFetchMore(group));
    tree->expandAll();
    QCOMPARE(dump(group), expected);
    // The chooser refers to expanders on this function's stack, while its parent dialog lives
    // until cleanup(). It therefore has to go before they do.
    delete chooser;
}

void tst_VariableChooser::contextMenu_data()
{
    QTest::addColumn<QString>("item");
    // Each action is written as "+" when enabled or "-" when disabled, followed by its text.
    QTest::addColumn<QStringList>("actions");
    // How often Down is pressed before Return: 1 picks the first action, 2 the second, and 0
    // closes the menu without choosing.
    QTest::addColumn<int>("downKeys");
    QTest::addColumn<QString>("inserted");

    QTest::newRow("group") << "Test variables"
        << QStringList{"-Insert Unexpanded Value", "-Insert Expanded Value"} << 0 << "";
    QTest::newRow("variable-closed") << "Name"
        << QStringList{"+Insert \"%{Name}\"", "+Insert \"<b>x</b>\""} << 0 << "";
    QTest::newRow("variable-unexpanded") << "Name"
        << QStringList{"+Insert \"%{Name}\"", "+Insert \"<b>x</b>\""} << 1 << "%{Name}";
    QTest::newRow("variable-expanded") << "Name"
        << QStringList{"+Insert \"%{Name}\"", "+Insert \"<b>x</b>\""} << 2 << "<b>x</b>";
    // A value's ampersand is shown, not taken as a mnemonic; the text inserted is the value.
    QTest::newRow("variable-ampersand") << "Amp"
        << QStringList{"+Insert \"%{Amp}\"", "+Insert \"R&&D\""} << 2 << "R&D";
}

void tst_VariableChooser::contextMenu()
{
    QFETCH(QString, item);
    QFETCH(QStringList, actions);
    QFETCH(int, downKeys);
    QFETCH(QString, inserted);

    focus(m_lineEdit);
    openChooser();
    const QModelIndex index = variableIndex(item);
    QVERIFY(index.isValid());
    // Expands the parent group and brings the row into view; without that visualRect() would give
    // no usable position to click on.
    m_tree->scrollTo(index);
    const QPoint pos = m_tree->visualRect(index).center();

    QStringList seen;
    // Sending the event below does not return until the menu has closed, so the timer is set
    // beforehand and fires inside the menu's own event loop. If no menu came up, the list stays
    // empty and the comparison fails.
    QTimer::singleShot(0, this, [&] {
        auto menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions())
            seen.append((action->isEnabled() ? "+" : "-") + action->text());
        if (!downKeys) {
            menu->close();
            return;
        }
        for (int i = 0; i < downKeys; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    // The viewport is the widget under the mouse in an item view, so the event goes there with a
    // position in viewport coordinates and the matching global one.
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, m_tree->viewport()->mapToGlobal(pos));
    QApplication::sendEvent(m_tree->viewport(), &event);

    QCOMPARE(seen, actions);
    QCOMPARE(m_lineEdit->text(), inserted);
}

void tst_VariableChooser::description_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");

    // The value is escaped, so its markup is shown and not applied. An empty value drops the whole
    // "Current Value" part, and a group has no description at all.
    QTest::newRow("with-value") << "Name" << "The name.<p>Current Value: &lt;b&gt;x&lt;/b&gt;";
    QTest::newRow("empty-value") << "Other" << "Another one.";
    QTest::newRow("group") << "Test variables" << "";
}

void tst_VariableChooser::description()
{
    QFETCH(QString, item);
    QFETCH(QString, text);

    auto label = m_chooser->findChild<QLabel *>();
    QCOMPARE(label->text(), QString("Select a variable to insert."));
    focus(m_lineEdit);
    openChooser();
    const QModelIndex index = variableIndex(item);
    QVERIFY(index.isValid());
    // Changing the current entry is enough to update the label; nothing has to be activated. The
    // tool tip gives the same text.
    m_tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    QCOMPARE(label->text(), text);
    QCOMPARE(index.data(Qt::ToolTipRole).toString(), text);
}

void tst_VariableChooser::nullWidget()
{
    // The pattern stops before the path and line number, which differ between builds. QtTest fails
    // the test if the announced message does not come, so this also proves that the null widget is
    // reported.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"textcontrol\" in file "));
    m_chooser->addSupportedWidget(nullptr);
}

QTEST_MAIN(tst_VariableChooser)

#include "tst_variablechooser.moc"
