#include <testlib/wizardpanelrows.h>

#include <utils/linearprogresswidget.h>
#include <utils/progressitemwidget.h>
#include <utils/wizardprogress.h>

#include <QLabel>
#include <QLayout>
#include <QtTest>

using namespace Utils;

using TestLib::wizardPanelRows;

static ProgressItemWidget *rowTitled(QWidget *panel, const QString &title)
{
    // The row class has no meta-object of its own, so findChildren cannot tell it apart.
    const QList<QWidget *> children = panel->findChildren<QWidget *>();
    for (QWidget *child : children) {
        auto row = dynamic_cast<ProgressItemWidget *>(child);
        if (row && row->findChildren<QLabel *>().last()->text() == title)
            return row;
    }
    return nullptr;
}

// Counts how often a row is hidden again: each rebuild of the list hides every row once.
class HideCounter : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::HideToParent)
            ++count;
        return false;
    }
    int count = 0;
};

class tst_LinearProgressWidget : public QObject
{
    Q_OBJECT

private slots:
    void addedItemRowStaysHidden();
    void rebuildsOnlyWhenNeeded_data();
    void rebuildsOnlyWhenNeeded();
};

void tst_LinearProgressWidget::addedItemRowStaysHidden()
{
    WizardProgress progress;
    QWidget window; // shown only after the item is added, which shows every row not hidden
    LinearProgressWidget panel(&progress, &window);
    progress.addItem("Z");
    window.show();
    ProgressItemWidget *row = rowTitled(&panel, "Z");
    QVERIFY(row);
    QVERIFY(row->isHidden());
    QCOMPARE(wizardPanelRows(&panel), QStringList({"... (off)"}));
}

void tst_LinearProgressWidget::rebuildsOnlyWhenNeeded_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("rebuilds");
    QTest::addColumn<QStringList>("rows");
    // Start: A->B->C listed with the arrow on A; A->X, Y->C off the list.
    QTest::newRow("link of unlisted item") << "unlisted" << 0
                                           << QStringList({"> A", "B (off)", "C (off)"});
    QTest::newRow("current moves along the list") << "forward" << 0
                                                  << QStringList({"A", "> B", "C (off)"});
    QTest::newRow("forward past a branch") << "branch" << 1
                                           << QStringList({"A", "> B", "C (off)"});
}

void tst_LinearProgressWidget::rebuildsOnlyWhenNeeded()
{
    QFETCH(QString, change);
    QFETCH(int, rebuilds);
    QFETCH(QStringList, rows);

    WizardProgress progress;
    LinearProgressWidget panel(&progress);
    panel.show();
    QList<WizardProgressItem *> items;
    for (const char *title : {"A", "B", "C", "X", "Y"}) {
        items << progress.addItem(title);
        items.last()->addPage(items.size() - 1);
    }
    items[0]->setNextItems({items[1]});
    items[1]->setNextItems({items[2]});
    progress.setStartPage(0);
    progress.setCurrentPage(0);
    QCOMPARE(wizardPanelRows(&panel), QStringList({"> A", "B (off)", "C (off)"}));

    if (change == "branch") {
        // A->B, A->X with neither shown: the route beyond A is open until B is visited.
        items[0]->setNextItems({items[3], items[4]});
        items[0]->setNextItems({items[1], items[3]});
        QCOMPARE(wizardPanelRows(&panel), QStringList({"> A", "... (off)"}));
    }

    HideCounter counter;
    rowTitled(&panel, "A")->installEventFilter(&counter);
    if (change == "unlisted")
        items[4]->setNextItems({items[2]});
    else
        progress.setCurrentPage(1);
    QCOMPARE(counter.count, rebuilds);
    QCOMPARE(wizardPanelRows(&panel), rows);
    QVERIFY(panel.isVisible()); // hidden only while a change is laid out
}

QTEST_MAIN(tst_LinearProgressWidget)

#include "tst_linearprogresswidget.moc"
