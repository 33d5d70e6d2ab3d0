/*
 * Checks notice bars and the display that draws them as panels in a layout. Entries go into an
 * InfoBar, which emits changed; an attached InfoBarDisplay then rebuilds its panels, and clicks on
 * their buttons run callbacks, remove the entry or suppress its id. Suppression exists on two
 * levels: per bar, and globally in static state that is also written to the settings. That global
 * state outlives a single test function, so the tests that fill it clear it again before they end.
 */
#include <core/infobar.h>

#include <extensionsystem/pluginmanager.h>

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace Core;
using ExtensionSystem::PluginManager;

class tst_InfoBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void globallySuppressedRoundTrip();
    void canInfoBeAdded();
    void removeInfoTakesFirstOfId();
    void clearOnEmptyBarEmitsNothing();
    void panelButtons_data();
    void panelButtons();
    void lastNoticeOnTop();
    void closeSuppressesOnThisBarOnly();
    void doNotShowAgainStoresAtOnce();
    void clickAfterBarDiedIsIgnored();
    void switchingBarsFollowsOnlyTheNewOne();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<PluginManager> m_pluginManager;
};

void tst_InfoBar::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_pluginManager.reset(new PluginManager);
    // The settings live in a temporary ini file, so the run leaves the user's own settings alone.
    PluginManager::setSettings(new QSettings(m_dir.filePath("user.ini"), QSettings::IniFormat));
}

void tst_InfoBar::globallySuppressedRoundTrip()
{
    QSettings *settings = PluginManager::settings();
    settings->setValue("SuppressedWarnings", QStringList{"Stored.Warning"});
    InfoBar::initializeGloballySuppressed();
    QVERIFY(InfoBar::anyGloballySuppressed());
    InfoBar bar;
    QVERIFY(!bar.canInfoBeAdded("Stored.Warning"));

    InfoBar::globallySuppressInfo("New.Warning");
    QStringList stored = settings->value("SuppressedWarnings").toStringList();
    stored.sort();
    QCOMPARE(stored, QStringList({"New.Warning", "Stored.Warning"}));

    InfoBar::clearGloballySuppressed();
    QVERIFY(!InfoBar::anyGloballySuppressed());
    // Clearing keeps the key and stores an empty list under it. The same bar then accepts the id
    // again: the global list is looked up on the call, not copied when the bar is made.
    QVERIFY(settings->contains("SuppressedWarnings"));
    QCOMPARE(settings->value("SuppressedWarnings").toStringList(), QStringList());
    QVERIFY(bar.canInfoBeAdded("Stored.Warning"));

    // Reading an empty list after a reset suppresses nothing.
    InfoBar::initializeGloballySuppressed();
    QVERIFY(!InfoBar::anyGloballySuppressed());
}

void tst_InfoBar::canInfoBeAdded()
{
    InfoBar bar;
    InfoBar other;
    bar.addInfo(InfoBarEntry("Shown", "text"));
    QVERIFY(!bar.canInfoBeAdded("Shown"));

    // Suppressing also takes away the entry that is already shown. So after enableInfo() the id is
    // free again, being neither shown nor suppressed.
    bar.suppressInfo("Shown");
    QVERIFY(!bar.containsInfo("Shown"));
    QVERIFY(!bar.canInfoBeAdded("Shown"));
    QVERIFY(other.canInfoBeAdded("Shown"));
    bar.enableInfo("Shown");
    QVERIFY(bar.canInfoBeAdded("Shown"));

    InfoBar::globallySuppressInfo("Global");
    // enableInfo() lifts the bar's own suppression, not the global one, so both bars still refuse
    // the id.
    bar.enableInfo("Global");
    QVERIFY(!bar.canInfoBeAdded("Global"));
    QVERIFY(!other.canInfoBeAdded("Global"));
    InfoBar::clearGloballySuppressed();
}

void tst_InfoBar::removeInfoTakesFirstOfId()
{
    InfoBar bar;
    bar.addInfo(InfoBarEntry("Twice", "first"));
    bar.addInfo(InfoBarEntry("Twice", "second"));
    // The spy starts after the two additions, so the count covers removals alone: 1 for the known
    // id, and still 1 after the unknown one.
    QSignalSpy changed(&bar, &InfoBar::changed);
    bar.removeInfo("Twice");
    QCOMPARE(changed.count(), 1);
    QCOMPARE(bar.entries().size(), 1);
    QCOMPARE(bar.entries().first().infoText(), QString("second"));
    bar.removeInfo("Unknown");
    QCOMPARE(changed.count(), 1);

    // The same with the duplicates apart: from Twice, Other, Twice the first goes, leaving Other
    // and then the Twice with the text "second".
    InfoBar apart;
    apart.addInfo(InfoBarEntry("Twice", "first"));
    apart.addInfo(InfoBarEntry("Other", "between"));
    apart.addInfo(InfoBarEntry("Twice", "second"));
    apart.removeInfo("Twice");
    QCOMPARE(apart.entries().size(), 2);
    QCOMPARE(apart.entries().last().infoText(), QString("second"));
}

void tst_InfoBar::clearOnEmptyBarEmitsNothing()
{
    InfoBar bar;
    QSignalSpy changed(&bar, &InfoBar::changed);
    bar.clear();
    QCOMPARE(changed.count(), 0);
    bar.addInfo(InfoBarEntry("One", "text"));
    bar.clear();
    QCOMPARE(changed.count(), 2);
    QVERIFY(bar.entries().isEmpty());
}

// A host widget whose layout holds a fixed first widget; panels go below it.
struct Host
{
    Host()
    {
        layout = new QVBoxLayout(&widget);
        layout->addWidget(new QLabel("tool bar"));
        // Index 1 is the place right below the label, which holds index 0.
        display.setTarget(layout, 1);
    }
    // Collects the panels in layout order, top to bottom, afresh on each call. QLabel derives from
    // QFrame, so the tool bar label passes the first cast and has to be sorted out by the second.
    QList<QFrame *> panels() const
    {
        QList<QFrame *> result;
        for (int i = 0; i < layout->count(); ++i) {
            if (auto frame = qobject_cast<QFrame *>(layout->itemAt(i)->widget())) {
                if (!qobject_cast<QLabel *>(frame))
                    result.append(frame);
            }
        }
        return result;
    }
    // Members are destroyed in reverse order, so the display goes before the widget that owns the
    // layout and the panels in it.
    QWidget widget;
    QVBoxLayout *layout;
    InfoBarDisplay display;
};

// Texts of the panel's widgets left to right; an icon button shows as its tool tip.
static QStringList panelTexts(QFrame *panel)
{
    QStringList texts;
    QLayout *layout = panel->layout();
    for (int i = 0; i < layout->count(); ++i) {
        QWidget *widget = layout->itemAt(i)->widget();
        if (auto label = qobject_cast<QLabel *>(widget))
            texts.append(label->text());
        else if (auto button = qobject_cast<QToolButton *>(widget))
            texts.append(button->text().isEmpty() ? "[" + button->toolTip() + "]" : button->text());
    }
    return texts;
}

// Finds a button by its text or, for an icon button, by its tool tip. Returns null if the panel
// has no such button.
static QToolButton *panelButton(QFrame *panel, const QString &text)
{
    const QList<QToolButton *> buttons = panel->findChildren<QToolButton *>();
    for (QToolButton *button : buttons) {
        if (button->text() == text || button->toolTip() == text)
            return button;
    }
    return nullptr;
}

void tst_InfoBar::panelButtons_data()
{
    QTest::addColumn<QString>("cancelText");
    QTest::addColumn<bool>("suppressible");
    QTest::addColumn<QStringList>("expected");

    // With a text the close button stands before the suppression button; as a bare icon it moves
    // to the end. An empty cancelText means that setCancelButtonInfo() is not called at all.
    QTest::newRow("close-text-and-suppression") << "Dismiss" << true
        << QStringList({"text", "Act", "Dismiss", "Do Not Show Again"});
    QTest::newRow("close-icon-and-suppression") << QString() << true
        << QStringList({"text", "Act", "Do Not Show Again", "[Close]"});
    QTest::newRow("close-icon-only") << QString() << false
        << QStringList({"text", "Act", "[Close]"});
}

void tst_InfoBar::panelButtons()
{
    QFETCH(QString, cancelText);
    QFETCH(bool, suppressible);
    QFETCH(QStringList, expected);

    InfoBar bar;
    InfoBarEntry entry("Notice", "text", suppressible ? InfoBarEntry::GlobalSuppressionOn
                                                      : InfoBarEntry::GlobalSuppressionOff);
    entry.setCustomButtonInfo("Act", [] {});
    if (!cancelText.isEmpty())
        entry.setCancelButtonInfo(cancelText, [] {});
    bar.addInfo(entry);
    Host host;
    host.display.setInfoBar(&bar);

    const QList<QFrame *> panels = host.panels();
    QCOMPARE(panels.size(), 1);
    QCOMPARE(panelTexts(panels.first()), expected);
    // Callers escape names, so the text is always taken as rich text.
    QCOMPARE(panels.first()->findChild<QLabel *>()->textFormat(), Qt::RichText);
}

void tst_InfoBar::lastNoticeOnTop()
{
    InfoBar bar;
    Host host;
    host.display.setInfoBar(&bar);
    bar.addInfo(InfoBarEntry("A", "first"));
    bar.addInfo(InfoBarEntry("B", "second"));

    const QList<QFrame *> panels = host.panels();
    QCOMPARE(panels.size(), 2);
    QCOMPARE(panelTexts(panels.at(0)).first(), QString("second"));
    QCOMPARE(panelTexts(panels.at(1)).first(), QString("first"));
    QCOMPARE(host.layout->indexOf(panels.at(0)), 1);
    QCOMPARE(panels.at(0)->frameStyle(), int(QFrame::Panel | QFrame::Raised));
    QVERIFY(panels.at(0)->findChild<QLabel *>()->wordWrap());

    // A panel its owner deleted is forgotten, not deleted again.
    delete panels.at(1);
    // The deleted panel was A's, but its entry is still in the bar, so the rebuild gives three
    // panels again: C, B and A.
    bar.addInfo(InfoBarEntry("C", "third"));
    QCOMPARE(host.panels().size(), 3);
}

void tst_InfoBar::closeSuppressesOnThisBarOnly()
{
    InfoBar bar;
    InfoBar other;
    int cancelled = 0;
    InfoBarEntry entry("Notice", "text");
    entry.setCancelButtonInfo("Dismiss", [&cancelled] { ++cancelled; });
    bar.addInfo(entry);
    Host host;
    host.display.setInfoBar(&bar);

    QToolButton *close = panelButton(host.panels().first(), "Dismiss");
    QVERIFY(close);
    // One click does three things: it runs the callback, removes the entry and suppresses the id
    // on this bar. No global suppression is involved, so the other bar still accepts it.
    close->click();
    QCOMPARE(cancelled, 1);
    QVERIFY(!bar.containsInfo("Notice"));
    QVERIFY(host.panels().isEmpty());
    QVERIFY(!bar.canInfoBeAdded("Notice"));
    QVERIFY(other.canInfoBeAdded("Notice"));
}

void tst_InfoBar::doNotShowAgainStoresAtOnce()
{
    QSettings *settings = PluginManager::settings();
    InfoBar bar;
    bar.addInfo(InfoBarEntry("Forever", "text", InfoBarEntry::GlobalSuppressionOn));
    Host host;
    host.display.setInfoBar(&bar);

    panelButton(host.panels().first(), "Do Not Show Again")->click();
    QVERIFY(!bar.containsInfo("Forever"));
    // No call to save comes between the click and this check: the click itself writes the list. It
    // is cleared afterwards since clickAfterBarDiedIsIgnored() expects no global suppression.
    QCOMPARE(settings->value("SuppressedWarnings").toStringList(), QStringList("Forever"));
    InfoBar::clearGloballySuppressed();
}

void tst_InfoBar::clickAfterBarDiedIsIgnored()
{
    int actions = 0;
    int cancels = 0;
    auto bar = new InfoBar;
    InfoBarEntry entry("Notice", "text", InfoBarEntry::GlobalSuppressionOn);
    entry.setCustomButtonInfo("Act", [&actions] { ++actions; });
    entry.setCancelButtonInfo("Dismiss", [&cancels] { ++cancels; });
    bar->addInfo(entry);
    Host host;
    host.display.setInfoBar(bar);
    QFrame *panel = host.panels().first();

    delete bar;
    // The panels stay until the next update; their buttons must not reach the dead bar.
    QCOMPARE(host.panels().size(), 1);
    // The panel offers all three buttons that act on a bar: custom, cancel and suppression. None
    // of them may run a callback or, in the last case, suppress the id globally.
    panelButton(panel, "Act")->click();
    panelButton(panel, "Dismiss")->click();
    panelButton(panel, "Do Not Show Again")->click();
    QCOMPARE(actions, 0);
    QCOMPARE(cancels, 0);
    QVERIFY(!InfoBar::anyGloballySuppressed());

    // An update without a living bar removes the leftover panels.
    host.display.update();
    QVERIFY(host.panels().isEmpty());
}

void tst_InfoBar::switchingBarsFollowsOnlyTheNewOne()
{
    InfoBar first;
    InfoBar second;
    first.addInfo(InfoBarEntry("One", "one"));
    Host host;
    host.display.setInfoBar(&first);
    host.display.setInfoBar(&second);
    // The second bar is empty, so the panel of the first one goes away; changes of the first bar
    // no longer reach the display.
    QVERIFY(host.panels().isEmpty());

    first.addInfo(InfoBarEntry("Two", "two"));
    QVERIFY(host.panels().isEmpty());
    second.addInfo(InfoBarEntry("Three", "three"));
    QCOMPARE(host.panels().size(), 1);

    // The same bar again keeps the panels as they are.
    const QList<QFrame *> shown = host.panels();
    host.display.setInfoBar(&second);
    QCOMPARE(host.panels(), shown);

    // A bar left behind that dies later does not take the shown one along.
    auto left = new InfoBar;
    host.display.setInfoBar(left);
    host.display.setInfoBar(&second);
    delete left;
    // Three and Four make two panels. Had the display dropped its bar when the unrelated one died,
    // the new entry would not show.
    second.addInfo(InfoBarEntry("Four", "four"));
    QCOMPARE(host.panels().size(), 2);
}

QTEST_MAIN(tst_InfoBar)

#include "tst_infobar.moc"
