/*
 * Drives the environment editing widget through its visible parts: the summary label, the variable
 * table and the buttons. Most tests build a Fixture, set user changes on top of the base A=1 and
 * B=2, act on the table or a button, and then compare the summary text, the button states or the
 * list of changes. Two cases need more than that: the Enter key test puts a widget into a real
 * dialog, and the batch edit test answers modal dialogs from a helper object or a timer. Keyboard
 * and tool tip checks wait until the window is exposed.
 */
#include <projectexplorer/environmentwidget.h>

#include <extensionsystem/pluginmanager.h>

#include <testlib/dialoganswerer.h>
#include <testlib/tooltiptext.h>

#include <utils/detailswidget.h>
#include <utils/environment.h>
#include <utils/environmentmodel.h>
#include <utils/theme.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextDocument>
#include <QTreeView>
#include <QVBoxLayout>
#include <QValidator>
#include <QtTest>

#include <memory>

using namespace ProjectExplorer;
using Utils::EnvironmentItem;

// QTest::addColumn() and QFETCH go through the meta type system, which needs this for the list
// type. The macro has to stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(QList<Utils::EnvironmentItem>)

namespace {

EnvironmentItem unset(const QString &name)
{
    EnvironmentItem item(name);
    item.unset = true;
    return item;
}

// The widget with a base of A and B and its parts the user touches.
struct Fixture
{
    // The base goes in first, then the child widgets are looked up by type. The pointers belong to
    // the widget, so they are valid as long as the Fixture is.
    Fixture()
    {
        widget.setBaseEnvironment(Utils::Environment({"A=1", "B=2"}, Utils::OsTypeLinux));
        widget.setBaseEnvironmentText("Base");
        view = widget.findChild<QTreeView *>();
        model = qobject_cast<Utils::EnvironmentModel *>(view->model());
        summary = widget.findChild<Utils::DetailsWidget *>();
        // The key is the full button text with its ampersand and dots. A text that does not match
        // gives a null pointer from value().
        for (QPushButton *button : widget.findChildren<QPushButton *>())
            buttons.insert(button->text(), button);
    }

    QModelIndex indexOf(const QString &name, int column = 0) const
    {
        // An unknown name gives an invalid index, and sibling() of an invalid index is invalid
        // too, so callers can test the result directly.
        return model->indexOfVariable(name).sibling(model->indexOfVariable(name).row(), column);
    }

    EnvironmentWidget widget{nullptr};
    QTreeView *view = nullptr;
    Utils::EnvironmentModel *model = nullptr;
    Utils::DetailsWidget *summary = nullptr;
    QMap<QString, QPushButton *> buttons;
};

} // namespace

class tst_EnvironmentWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void summary_data();
    void summary();
    void placeholderSkippedUntilNamed();
    void summaryLinkFocusesVariable_data();
    void summaryLinkFocusesVariable();
    void buttonsFollowTheRow_data();
    void buttonsFollowTheRow();
    void unsetOfChangeOnlyVariableRemovesIt();
    void existingNameIsRefused();
    void tabStopsAtTheEdges();
    void enterEditsInsteadOfAccepting();
    void batchEdit();

private:
    // The find wrapper of the table registers with the object pool.
    ExtensionSystem::PluginManager m_pluginManager;
};

void tst_EnvironmentWidget::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    Utils::setGlobalTheme(new Utils::Theme("test"));
}

void tst_EnvironmentWidget::summary_data()
{
    QTest::addColumn<QString>("baseText");
    QTest::addColumn<QList<EnvironmentItem>>("changes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("no changes") << "System Environment" << QList<EnvironmentItem>()
                                << "Use <b>System Environment</b>";
    QTest::newRow("empty base text") << "" << QList<EnvironmentItem>() << "Use <b></b>";
    // The changes go in as B, A and come out as A, B: the summary sorts by name. The name is used
    // twice, as link target and as link text.
    QTest::newRow("name order, unset and set")
        << "System Environment" << QList<EnvironmentItem>{EnvironmentItem("B", "1"), unset("A")}
        << "Use <b>System Environment</b> and"
           "<br>Unset <a href=\"A\"><b>A</b></a>"
           "<br>Set <a href=\"B\"><b>B</b></a> to <b>1</b>";
    // Names and values are escaped, in the link target as well; the base text goes in as it is, so
    // markup in it takes effect.
    QTest::newRow("escaped changes, raw base text")
        << "<i>Base</i>" << QList<EnvironmentItem>{EnvironmentItem("X<&", "\"a\" > b")}
        << "Use <b><i>Base</i></b> and"
           "<br>Set <a href=\"X&lt;&amp;\"><b>X&lt;&amp;</b></a> to <b>&quot;a&quot; &gt; b</b>";
}

void tst_EnvironmentWidget::summary()
{
    QFETCH(QString, baseText);
    QFETCH(QList<EnvironmentItem>, changes);
    QFETCH(QString, expected);

    Fixture f;
    f.widget.setBaseEnvironmentText(baseText);
    f.widget.setUserChanges(changes);
    QCOMPARE(f.summary->summaryText(), expected);

    // The base text set last rebuilds the summary too.
    Fixture g;
    g.widget.setUserChanges(changes);
    g.widget.setBaseEnvironmentText(baseText);
    QCOMPARE(g.summary->summaryText(), expected);
}

void tst_EnvironmentWidget::placeholderSkippedUntilNamed()
{
    Fixture f;
    QSignalSpy changed(&f.widget, &EnvironmentWidget::userChangesChanged);
    f.buttons.value("&Add")->click();
    // The new row counts as a change and is announced, but as long as it has the placeholder name
    // the summary leaves it out.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(f.summary->summaryText(), QString("Use <b>Base</b>"));

    // Add leaves the name cell of the new row current, so the row can be found without knowing its
    // placeholder name.
    const QModelIndex name = f.view->currentIndex();
    QCOMPARE(name.column(), 0);
    QVERIFY(f.model->setData(name, "X"));
    QCOMPARE(f.summary->summaryText(),
             QString("Use <b>Base</b> and<br>Set <a href=\"X\"><b>X</b></a> to <b>&lt;VALUE&gt;</b>"));
}

void tst_EnvironmentWidget::summaryLinkFocusesVariable_data()
{
    QTest::addColumn<QString>("variable");
    QTest::newRow("plain") << "B";
    // A quote could end the link attribute, an ampersand start an entity, and %20 be decoded as in
    // a URL; each would bring back a different name.
    QTest::newRow("markup characters") << "X<&\"'#%20";
    QTest::newRow("non-ASCII") << QString::fromUtf8("\xc3\x84\xe2\x82\xac");
}

// The link the user clicks in the summary carries the name back unchanged.
void tst_EnvironmentWidget::summaryLinkFocusesVariable()
{
    QFETCH(QString, variable);

    Fixture f;
    f.widget.setUserChanges({EnvironmentItem("A", "9"), EnvironmentItem(variable, "v")});
    QLabel *label = nullptr;
    for (QLabel *candidate : f.summary->findChildren<QLabel *>()) {
        if (candidate->text() == f.summary->summaryText())
            label = candidate;
    }
    QVERIFY(label);

    // A rich text QLabel reads its HTML through QTextDocument as well, so the hrefs collected here
    // have their entities resolved like the argument of linkActivated.
    QTextDocument document;
    document.setHtml(label->text());
    QStringList hrefs;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QString href = it.fragment().charFormat().anchorHref();
            if (!href.isEmpty() && !hrefs.contains(href))
                hrefs.append(href);
        }
    }
    QVERIFY(hrefs.contains(variable));

    // Collapsed first, so that the expanded state seen below is the effect of the link.
    f.summary->setState(Utils::DetailsWidget::Collapsed);
    emit label->linkActivated(variable);
    QCOMPARE(f.summary->state(), Utils::DetailsWidget::Expanded);
    QCOMPARE(f.view->currentIndex(), f.indexOf(variable));
}

void tst_EnvironmentWidget::buttonsFollowTheRow_data()
{
    QTest::addColumn<QList<EnvironmentItem>>("changes");
    QTest::addColumn<QString>("variable");
    QTest::addColumn<bool>("resetEnabled");
    QTest::addColumn<bool>("unsetEnabled");

    QTest::newRow("untouched base variable") << QList<EnvironmentItem>() << "A" << false << true;
    // With A=9 over the base A=1 both ways are open: back to 1, or on to unset.
    QTest::newRow("modified base variable")
        << QList<EnvironmentItem>{EnvironmentItem("A", "9")} << "A" << true << true;
    QTest::newRow("unset base variable") << QList<EnvironmentItem>{unset("A")} << "A" << true << false;
    // C has no base value to go back to, so Reset is off while C is set, yet it is on when C is
    // unset as in the next row.
    QTest::newRow("change-only variable")
        << QList<EnvironmentItem>{EnvironmentItem("C", "3")} << "C" << false << true;
    QTest::newRow("change-only unset variable")
        << QList<EnvironmentItem>{unset("C")} << "C" << true << false;
}

void tst_EnvironmentWidget::buttonsFollowTheRow()
{
    QFETCH(QList<EnvironmentItem>, changes);
    QFETCH(QString, variable);
    QFETCH(bool, resetEnabled);
    QFETCH(bool, unsetEnabled);

    Fixture f;
    f.widget.setUserChanges(changes);
    // A model reset leaves no current cell.
    QVERIFY(!f.buttons.value("&Edit")->isEnabled());
    QVERIFY(!f.buttons.value("&Reset")->isEnabled());
    QVERIFY(!f.buttons.value("&Unset")->isEnabled());

    f.view->setCurrentIndex(f.indexOf(variable, 1));
    QVERIFY(f.buttons.value("&Edit")->isEnabled());
    QCOMPARE(f.buttons.value("&Reset")->isEnabled(), resetEnabled);
    QCOMPARE(f.buttons.value("&Unset")->isEnabled(), unsetEnabled);
    QVERIFY(f.buttons.value("&Add")->isEnabled());
    QVERIFY(f.buttons.value("&Batch Edit...")->isEnabled());
}

void tst_EnvironmentWidget::unsetOfChangeOnlyVariableRemovesIt()
{
    Fixture f;
    f.widget.setUserChanges({EnvironmentItem("C", "3")});
    const int rows = f.model->rowCount();
    f.view->setCurrentIndex(f.indexOf("C"));
    f.buttons.value("&Unset")->click();
    QCOMPARE(f.model->rowCount(), rows - 1);
    QVERIFY(!f.model->indexOfVariable("C").isValid());
    QVERIFY(f.widget.userChanges().isEmpty());

    // A base variable stays as an unset row.
    f.view->setCurrentIndex(f.indexOf("B"));
    f.buttons.value("&Unset")->click();
    QCOMPARE(f.model->rowCount(), rows - 1);
    QCOMPARE(f.widget.userChanges().size(), 1);
    QVERIFY(f.widget.userChanges().first().unset);
}

void tst_EnvironmentWidget::existingNameIsRefused()
{
    Fixture f;
    const QModelIndex a = f.indexOf("A");
    QStyleOptionViewItem option;
    // The viewport is the editor's parent, yet the pointer owns it. It is declared after the
    // Fixture and so deletes the editor before the viewport goes; the other way round the editor
    // would be deleted twice.
    std::unique_ptr<QWidget> editor(f.view->itemDelegate()->createEditor(f.view->viewport(), option, a));
    auto line = qobject_cast<QLineEdit *>(editor.get());
    QVERIFY(line);
    QVERIFY(line->validator());
    int pos = 0;
    QString text = "B";
    // Intermediate and not Invalid, because a QLineEdit blocks invalid input: nobody could type B
    // on the way to BC.
    QCOMPARE(line->validator()->validate(text, pos), QValidator::Intermediate);
    // The variable's own name has to stay acceptable, or an edit without a change could not be
    // committed.
    text = "A";
    QCOMPARE(line->validator()->validate(text, pos), QValidator::Acceptable);

    // Committing a taken name explains why, until the input is acceptable.
    f.widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.widget));
    text = "B";
    // QLineEdit calls fixup() when Return or the loss of focus would commit text that is not
    // acceptable; the direct call takes the place of that.
    line->validator()->fixup(text);
    QTRY_COMPARE(TestLib::visibleToolTipText(), QString("Variable already exists."));
    text = "NEW";
    QCOMPARE(line->validator()->validate(text, pos), QValidator::Acceptable);
    QTRY_COMPARE(TestLib::visibleToolTipText(), QString());

    // Values take any text.
    std::unique_ptr<QWidget> valueEditor(
        f.view->itemDelegate()->createEditor(f.view->viewport(), option, f.indexOf("A", 1)));
    auto valueLine = qobject_cast<QLineEdit *>(valueEditor.get());
    QVERIFY(valueLine);
    QVERIFY(!valueLine->validator());
}

void tst_EnvironmentWidget::tabStopsAtTheEdges()
{
    Fixture f;
    f.widget.show();
    f.summary->setState(Utils::DetailsWidget::Expanded);
    QVERIFY(QTest::qWaitForWindowExposed(&f.widget));
    f.view->setFocus();
    const int last = f.model->rowCount() - 1;

    // The walk goes name, value, next row's name: (0,0), (0,1), (1,0), then the same cells
    // backwards. One more Backtab at (0,0) changes nothing.
    f.view->setCurrentIndex(f.model->index(0, 0));
    QTest::keyClick(f.view, Qt::Key_Tab);
    QCOMPARE(f.view->currentIndex(), f.model->index(0, 1));
    QTest::keyClick(f.view, Qt::Key_Tab);
    QCOMPARE(f.view->currentIndex(), f.model->index(1, 0));
    QTest::keyClick(f.view, Qt::Key_Backtab);
    QCOMPARE(f.view->currentIndex(), f.model->index(0, 1));
    QTest::keyClick(f.view, Qt::Key_Backtab);
    QCOMPARE(f.view->currentIndex(), f.model->index(0, 0));
    QTest::keyClick(f.view, Qt::Key_Backtab);
    QCOMPARE(f.view->currentIndex(), f.model->index(0, 0));

    f.view->setCurrentIndex(f.model->index(last, 1));
    QTest::keyClick(f.view, Qt::Key_Tab);
    QCOMPARE(f.view->currentIndex(), f.model->index(last, 1));
}

void tst_EnvironmentWidget::enterEditsInsteadOfAccepting()
{
    QDialog dialog;
    auto layout = new QVBoxLayout(&dialog);
    auto widget = new EnvironmentWidget(&dialog);
    widget->setBaseEnvironment(Utils::Environment({"A=1"}, Utils::OsTypeLinux));
    layout->addWidget(widget);
    auto box = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    // A default button is clicked by a Return that the focused widget does not consume, which is
    // what the table has to prevent while a cell is current.
    box->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(box, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    layout->addWidget(box);
    widget->findChild<Utils::DetailsWidget *>()->setState(Utils::DetailsWidget::Expanded);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    auto view = widget->findChild<QTreeView *>();
    view->setFocus();
    view->setCurrentIndex(view->model()->index(0, 1));
    QTest::keyClick(view, Qt::Key_Return);
    // The result of a fresh QDialog is 0, the same as Rejected, so being visible is what shows
    // that the dialog is still open.
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), 0);
    // indexWidget() gives the open editor of a cell, or null when there is none.
    QVERIFY(view->indexWidget(view->model()->index(0, 1)));
    // With no cell to edit, Enter still reaches the default button.
    view->setCurrentIndex(QModelIndex());
    QVERIFY(!view->indexWidget(view->model()->index(0, 1)));
    // The editor had the focus, so the table needs it back before the next key.
    view->setFocus();
    QCOMPARE(dialog.result(), 0);
    QTest::keyClick(view, Qt::Key_Return);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

void tst_EnvironmentWidget::batchEdit()
{
    Fixture f;
    f.widget.setUserChanges({EnvironmentItem("A", "9")});
    {
        TestLib::DialogAnswerer answerer({"Cancel"});
        f.buttons.value("&Batch Edit...")->click();
        QCOMPARE(answerer.titles, QStringList("Edit Environment"));
    }
    QCOMPARE(f.widget.userChanges().size(), 1);
    QCOMPARE(f.widget.userChanges().first().value, QString("9"));

    {
        TestLib::DialogAnswerer answerer({"OK"});
        f.buttons.value("&Batch Edit...")->click();
    }
    // OK on the untouched text reads A=9 back, so there is still one change.
    QCOMPARE(f.widget.userChanges().size(), 1);

    {
        // An accepted empty text clears all changes.
        QTimer timer;
        // click() returns only when the dialog is closed, so the timer does the work from inside
        // the dialog's event loop and stops itself once it has found the dialog.
        connect(&timer, &QTimer::timeout, [&] {
            auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer.stop();
            dialog->findChild<QPlainTextEdit *>()->setPlainText(QString());
            dialog->accept();
        });
        timer.start(5);
        f.buttons.value("&Batch Edit...")->click();
    }
    QVERIFY(f.widget.userChanges().isEmpty());
}

QTEST_MAIN(tst_EnvironmentWidget)

#include "tst_environmentwidget.moc"
