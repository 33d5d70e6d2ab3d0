/*
 * Tests the command mappings widget through two small subclasses that fill its tree and record
 * which hooks its buttons reach. The tests find the group box, tree, filter edit and buttons as
 * child widgets, act on them as a user would, and check the rows, the headers and the recorded
 * calls. Filtering is checked on a fixed tree of two categories with three commands.
 */
#include <core/actionmanager/commandmappings.h>

#include <utils/fancylineedit.h>

#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

using namespace Core;

// Only the required hook; the tree holds "Edit" with "Copy" and "Paste",
// and "File" with "Open".
class Mappings : public CommandMappings
{
public:
    Mappings()
    {
        // The first string of each list names the category and the rest are its commands. Category
        // rows get text in the first column alone, so a filter on label or target can match
        // commands but not categories.
        for (const QStringList &category : {QStringList{"Edit", "Copy", "Paste"},
                                            QStringList{"File", "Open"}}) {
            auto top = new QTreeWidgetItem(commandTree(), {category.first()});
            // Starts at 1 because entry 0 is the category itself.
            for (int i = 1; i < category.size(); ++i)
                new QTreeWidgetItem(top, {category.at(i), "Label " + category.at(i), "Target"});
        }
    }

    void resetAllMappings() override { ++resets; }
    using CommandMappings::markItemModified;
    using CommandMappings::setTargetColumnHeader;

    // Looks through all levels for an exact text in the first column and returns null if there is
    // none. The texts in the tree are unique, so taking the first hit is enough.
    QTreeWidgetItem *item(const QString &text) const
    {
        return commandTree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).value(0);
    }

    int resets = 0;
};

// Records which of the button hooks ran, in order.
class PortingMappings : public Mappings
{
public:
    void importMappings() override { calls.append("import"); }
    void exportMappings() override { calls.append("export"); }
    using CommandMappings::currentFilterText;
    using CommandMappings::setCurrentFilterText;
    using CommandMappings::setGroupTitle;

    QStringList calls;
};

class tst_CommandMappings : public QObject
{
    Q_OBJECT

private slots:
    void layout();
    void subclassHooks();
    void filter_data();
    void filter();
    void markItemModified();
};

// Matches the exact visible text and returns null without a match. Callers click the result
// directly, so a renamed button crashes the test instead of failing a check.
static QPushButton *button(QWidget *parent, const QString &text)
{
    for (QPushButton *b : parent->findChildren<QPushButton *>()) {
        if (b->text() == text)
            return b;
    }
    return nullptr;
}

void tst_CommandMappings::layout()
{
    Mappings mappings;
    QCOMPARE(mappings.findChild<QGroupBox *>()->title(), QString("Command Mappings"));
    QTreeWidget *tree = mappings.findChild<QTreeWidget *>();
    // The default header, read before it is replaced, so both the initial value and the setter are
    // covered.
    QCOMPARE(tree->headerItem()->text(2), QString("Target"));
    mappings.setTargetColumnHeader("Shortcut");
    QCOMPARE(tree->headerItem()->text(0), QString("Command"));
    QCOMPARE(tree->headerItem()->text(1), QString("Label"));
    QCOMPARE(tree->headerItem()->text(2), QString("Shortcut"));
    QCOMPARE(tree->topLevelItem(0)->text(0), QString("Edit"));

    QSignalSpy current(&mappings, &CommandMappings::currentCommandChanged);
    tree->setCurrentItem(mappings.item("Open"));
    QCOMPARE(current.count(), 1);

    button(&mappings, "Reset All")->click();
    QCOMPARE(mappings.resets, 1);
    QCOMPARE(button(&mappings, "Reset All")->toolTip(), QString("Reset all to default."));
    // Without overrides these do nothing.
    button(&mappings, "Import...")->click();
    // The base versions of both hooks must exist and leave the reset count alone.
    button(&mappings, "Export...")->click();
    QCOMPARE(mappings.resets, 1);
}

void tst_CommandMappings::subclassHooks()
{
    PortingMappings mappings;
    QTreeWidget *tree = mappings.findChild<QTreeWidget *>();
    QVERIFY(!tree->rootIsDecorated());
    QVERIFY(tree->uniformRowHeights());
    QVERIFY(tree->isSortingEnabled());
    QCOMPARE(tree->header()->sectionResizeMode(1), QHeaderView::Stretch);
    auto filterEdit = mappings.findChild<Utils::FancyLineEdit *>();
    QCOMPARE(filterEdit->placeholderText(), QString("Filter"));

    button(&mappings, "Import...")->click();
    button(&mappings, "Export...")->click();
    button(&mappings, "Import...")->click();
    // The order of the clicks shows that each button reaches its own hook, and the unchanged reset
    // count that neither goes through the reset.
    QCOMPARE(mappings.calls, QStringList({"import", "export", "import"}));
    QCOMPARE(mappings.resets, 0);

    mappings.setGroupTitle("Keyboard Shortcuts");
    QCOMPARE(mappings.findChild<QGroupBox *>()->title(), QString("Keyboard Shortcuts"));

    // Setting the filter text refilters the tree.
    mappings.setCurrentFilterText("open");
    // The text set through the protected setter has to arrive in the visible line edit, not just
    // in the getter.
    QCOMPARE(filterEdit->text(), QString("open"));
    QCOMPARE(mappings.currentFilterText(), QString("open"));
    QVERIFY(mappings.item("Copy")->isHidden());
    QVERIFY(!mappings.item("Open")->isHidden());
}

void tst_CommandMappings::filter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("visible");

    QTest::newRow("empty") << "" << QStringList{"Edit", "Copy", "Paste", "File", "Open"};
    // "edi" is found in the category name alone, and a matching category shows its commands
    // whether they match or not.
    QTest::newRow("category-shows-all-children") << "edi"
                                                 << QStringList{"Edit", "Copy", "Paste"};
    // A matching command keeps its category visible, while its sibling "Paste" is hidden.
    QTest::newRow("one-command") << "copy" << QStringList{"Edit", "Copy"};
    QTest::newRow("label-ignores-case") << "LABEL OPEN" << QStringList{"File", "Open"};
    // The third column of the commands is searched too. All three hold "Target", so both
    // categories stay.
    QTest::newRow("target-column") << "targ" << QStringList{"Edit", "Copy", "Paste", "File",
                                                            "Open"};
    QTest::newRow("nothing") << "zzz" << QStringList();
}

void tst_CommandMappings::filter()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, visible);

    Mappings mappings;
    // Filters for "copy" first, so that rows are hidden when the row's own filter is set. The
    // second filter must also show rows again: with an empty one, "File" and "Open" have to come
    // back.
    mappings.findChild<Utils::FancyLineEdit *>()->setText("copy");
    mappings.findChild<Utils::FancyLineEdit *>()->setText(filter);
    // A row must be hidden exactly if the data does not list it, so one comparison covers both
    // wrongly shown and wrongly hidden rows.
    for (const char *text : {"Edit", "Copy", "Paste", "File", "Open"})
        QVERIFY2(mappings.item(text)->isHidden() != visible.contains(text), qPrintable(text));
}

void tst_CommandMappings::markItemModified()
{
    Mappings mappings;
    QTreeWidgetItem *item = mappings.item("Copy");
    mappings.markItemModified(item, true);
    QVERIFY(item->font(0).italic() && !item->font(0).bold());
    QVERIFY(item->font(1).italic() && !item->font(1).bold());
    // Italics mark the whole row, bold just the target column.
    QVERIFY(item->font(2).italic() && item->font(2).bold());
    mappings.markItemModified(item, false);
    // Unmarking has to reset all three columns, including the bold target.
    for (int column = 0; column < 3; ++column)
        QVERIFY(!item->font(column).italic() && !item->font(column).bold());
}

QTEST_MAIN(tst_CommandMappings)

#include "tst_commandmappings.moc"
