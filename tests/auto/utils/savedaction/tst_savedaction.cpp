/*
 * Checks how a SavedAction keeps one value in step with a settings entry and a bound widget. A
 * value goes from the ini file into the action, from there into the widget on binding, and back
 * when the action or its SavedActionSet applies, or, with ImmediateApply, on the widget's own
 * signals. Spies on valueChanged tell a real change from a repeated value. The tests share one
 * temporary directory, but init() opens a separate, emptied settings file for each function and
 * data row, so entries do not leak between them.
 */
#include <utils/pathchooser.h>
#include <utils/pathlisteditor.h>
#include <utils/savedaction.h>

#include <QActionGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

using namespace Utils;

class tst_SavedAction : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void readSettings_data();
    void readSettings();
    void readEmitsOnlyOnChange();
    void writeAlwaysStores();
    void emptyKeyDoesNothing();
    void triggerCheckable();
    void exclusiveGroup();
    void checkBoxTextAndToolTip();
    void deferredApply();
    void immediateApply();
    void immediateApplyKinds_data();
    void immediateApplyKinds();
    void nonCheckableGroupBox();
    void setValueWithoutEmit();
    void pathListEditorOnlyThroughApply();
    void rebindAfterFinish();
    void destroyedWidgetUnbinds();
    void toStringDescribes();

private:
    // Declared before m_settings and therefore destroyed after it: the QSettings destructor still
    // writes pending changes and needs the directory for that.
    QTemporaryDir m_dir;
    QScopedPointer<QSettings> m_settings;
};

void tst_SavedAction::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void tst_SavedAction::init()
{
    // Joins function name and row tag, giving for example "readSettingsdefault-used.ini". A
    // function without data rows has a null tag, which adds nothing to the name.
    m_settings.reset(new QSettings(m_dir.filePath(QTest::currentTestFunction()
                                                  + QString(QTest::currentDataTag()) + ".ini"),
                                   QSettings::IniFormat));
    m_settings->clear();
}

void tst_SavedAction::readSettings_data()
{
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<QVariant>("stored"); // invalid: no entry
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<QVariant>("expected");
    // With neither entry nor default, a checkable action ends up as false, whereas the plain
    // action of the next row ends up with an invalid value.
    QTest::newRow("checkable-nothing-valid") << true << QVariant() << QVariant() << QVariant(false);
    QTest::newRow("plain-nothing-valid") << false << QVariant() << QVariant() << QVariant();
    QTest::newRow("default-used") << false << QVariant() << QVariant(42) << QVariant(42);
    QTest::newRow("entry-wins") << false << QVariant("7") << QVariant(42) << QVariant("7");
    // Entry and default disagree here, so the result shows which of them was used. The expected
    // "true" also yields true from toBool() for the isChecked() comparison.
    QTest::newRow("checkable-entry") << true << QVariant(true) << QVariant(false) << QVariant("true");
}

void tst_SavedAction::readSettings()
{
    QFETCH(bool, checkable);
    QFETCH(QVariant, stored);
    QFETCH(QVariant, defaultValue);
    QFETCH(QVariant, expected);
    // An invalid variant means the key is left out of the file altogether, which is the condition
    // for the default to be used.
    if (stored.isValid())
        m_settings->setValue("DebugMode/Key", stored);
    SavedAction action;
    action.setCheckable(checkable);
    action.setDefaultValue(defaultValue);
    action.setSettingsKey("DebugMode", "Key");
    // Starts from a value that none of the plain rows expects. In "plain-nothing-valid", for
    // example, the read has to replace -1 by an invalid value; leaving the old one in place would
    // fail.
    action.setValue(QVariant(-1));
    action.readSettings(m_settings.data());
    QCOMPARE(action.value(), expected);
    if (checkable)
        QCOMPARE(action.isChecked(), expected.toBool());
}

// The first read moves the value from invalid to 3 and emits. The second finds 3 again and must
// stay silent, so the count remains 1.
void tst_SavedAction::readEmitsOnlyOnChange()
{
    m_settings->setValue("DebugMode/Count", 3);
    SavedAction action;
    action.setSettingsKey("DebugMode", "Count");
    QSignalSpy spy(&action, &SavedAction::valueChanged);
    action.readSettings(m_settings.data());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first(), QVariant(3));
    action.readSettings(m_settings.data());
    QCOMPARE(spy.count(), 1);
}

// A value equal to the default is still written; 5 must be in the file although reading without an
// entry would give 5 as well.
void tst_SavedAction::writeAlwaysStores()
{
    SavedAction action;
    action.setDefaultValue(5);
    action.setValue(5);
    action.setSettingsKey("CDB2", "Value");
    QCOMPARE(action.settingsKey(), QString("Value"));
    action.writeSettings(m_settings.data());
    QCOMPARE(m_settings->value("CDB2/Value"), QVariant(5));
    // A group left open on the shared QSettings object would prefix the keys of whoever uses it
    // next.
    QVERIFY(m_settings->group().isEmpty());
}

void tst_SavedAction::emptyKeyDoesNothing()
{
    // QSettings drops the trailing slash, so this entry is listed as "Group". It is the name that
    // a write with group "Group" and an empty key would end up at.
    m_settings->setValue("Group/", 1);
    SavedAction action;
    action.setValue(9);
    action.setSettingsKey("Group", QString());
    action.writeSettings(m_settings.data());
    // The other half of the address is missing now. Reading must also leave the 9 alone instead of
    // resetting it to the default, which is invalid here because none was set.
    action.setSettingsKey(QString(), "Key");
    action.writeSettings(m_settings.data());
    action.readSettings(m_settings.data());
    QCOMPARE(action.value(), QVariant(9));
    QCOMPARE(m_settings->allKeys(), QStringList{"Group"});
}

// Triggering flips the checked state, and the value has to follow with exactly one signal per
// trigger: false to true, then back to false.
void tst_SavedAction::triggerCheckable()
{
    SavedAction action;
    action.setCheckable(true);
    action.setValue(false);
    QSignalSpy spy(&action, &SavedAction::valueChanged);
    action.trigger();
    QCOMPARE(action.value(), QVariant(true));
    QCOMPARE(spy.count(), 1);
    action.trigger();
    QCOMPARE(action.value(), QVariant(false));
    QCOMPARE(spy.count(), 2);
}

void tst_SavedAction::exclusiveGroup()
{
    QActionGroup group(nullptr);
    group.setExclusive(true);
    SavedAction a, b, c;
    for (SavedAction *action : {&a, &b, &c}) {
        action->setCheckable(true);
        action->setValue(false);
        group.addAction(action);
    }
    // A member that is a QAction but no SavedAction, so updating the group's other members has to
    // cope with an entry that has no value to change.
    QAction plain("plain");
    plain.setCheckable(true);
    group.addAction(&plain);
    a.setValue(true);
    QSignalSpy spyA(&a, &SavedAction::valueChanged);
    // Only b is triggered, yet a has to give up its value and announce that once. The value of c
    // was false before and stays so.
    b.trigger();
    QCOMPARE(a.value(), QVariant(false));
    QCOMPARE(b.value(), QVariant(true));
    QCOMPARE(c.value(), QVariant(false));
    QCOMPARE(spyA.count(), 1);

    // Without exclusion the other members keep their values.
    group.setExclusive(false);
    c.trigger();
    QCOMPARE(b.value(), QVariant(true));
    QCOMPARE(c.value(), QVariant(true));
}

// A dialog text replaces the check box's own text, and an empty one leaves it alone. The action's
// tool tip is only used for a widget that has none, so "Own tip" survives.
void tst_SavedAction::checkBoxTextAndToolTip()
{
    SavedAction action;
    action.setToolTip("Action tip");
    action.setValue(true);
    QCheckBox withDialogText("own");
    action.setDialogText("Dialog text");
    action.connectWidget(&withDialogText);
    QCOMPARE(withDialogText.text(), QString("Dialog text"));
    QVERIFY(withDialogText.isChecked());
    QCOMPARE(withDialogText.toolTip(), QString("Action tip"));
    // Needed before the action can take the second check box; connecting while still bound is
    // refused, as rebindAfterFinish() shows.
    action.disconnectWidget();

    QCheckBox ownText("own");
    ownText.setToolTip("Own tip");
    action.setDialogText(QString());
    action.connectWidget(&ownText);
    QCOMPARE(ownText.text(), QString("own"));
    QCOMPARE(ownText.toolTip(), QString("Own tip"));
}

void tst_SavedAction::deferredApply()
{
    SavedAction check, spin, line, chooser, group, text;
    check.setCheckable(true);
    check.setValue(false);
    spin.setValue(1);
    line.setValue("line");
    chooser.setValue("/tmp");
    group.setValue(false);
    text.setValue("text");
    QList<SavedAction *> actions{&check, &spin, &line, &chooser, &group, &text};
    int i = 0;
    for (SavedAction *action : actions)
        action->setSettingsKey("DebugMode", QString("Key%1").arg(i++));

    QCheckBox checkBox;
    QSpinBox spinBox;
    QLineEdit lineEdit;
    PathChooser pathChooser;
    QGroupBox groupBox;
    // Must come before the insert, since binding a non-checkable group box gives a warning. It
    // also turns the box on, so the later check for "not checked" proves that the action's false
    // reached it.
    groupBox.setCheckable(true);
    QTextEdit textEdit;

    // Declared after the actions and widgets, so it is destroyed before them.
    SavedActionSet set;
    set.insert(&check, &checkBox);
    set.insert(&spin, &spinBox);
    set.insert(&line, &lineEdit);
    set.insert(&chooser, &pathChooser);
    set.insert(&group, &groupBox);
    set.insert(&text, &textEdit);
    QCOMPARE(spinBox.value(), 1);
    QCOMPARE(lineEdit.text(), QString("line"));
    QCOMPARE(pathChooser.path(), QString("/tmp"));
    QCOMPARE(textEdit.toPlainText(), QString("text"));
    QVERIFY(!groupBox.isChecked());

    // Created after the inserts, so that only signals from the edits and from apply() are counted.
    // The spies are held by pointer because a QObject cannot be copied into a list.
    QList<QSharedPointer<QSignalSpy>> spies;
    for (SavedAction *action : actions)
        spies.append(QSharedPointer<QSignalSpy>::create(action, &SavedAction::valueChanged));

    checkBox.click();
    spinBox.setValue(2);
    lineEdit.setText("edited");
    // setText() does not emit this signal. Even a finished edit must not reach the action before
    // apply() in the default mode.
    emit lineEdit.editingFinished();
    pathChooser.setPath("/usr");
    groupBox.setChecked(true);
    textEdit.setPlainText("changed");
    for (const auto &spy : qAsConst(spies))
        QCOMPARE(spy->count(), 0);

    set.apply(m_settings.data());
    for (const auto &spy : qAsConst(spies))
        QCOMPARE(spy->count(), 1);
    QCOMPARE(check.value(), QVariant(true));
    QCOMPARE(spin.value(), QVariant(2));
    QCOMPARE(line.value(), QVariant("edited"));
    QCOMPARE(chooser.value(), QVariant("/usr"));
    QCOMPARE(group.value(), QVariant(true));
    QCOMPARE(text.value(), QVariant("changed"));
    // Keys are numbered in the order of the actions list, so Key1 is the spin box and Key3 the
    // path chooser.
    QCOMPARE(m_settings->value("DebugMode/Key1"), QVariant(2));
    QCOMPARE(m_settings->value("DebugMode/Key3"), QVariant("/usr"));
    QCOMPARE(m_settings->allKeys().size(), 6);

    // Nothing was edited since the last call, so widget and action agree and no further signal may
    // come.
    set.apply(m_settings.data());
    for (const auto &spy : qAsConst(spies))
        QCOMPARE(spy->count(), 1);
}

// The check box passes its state on with the click. The line edit waits for the end of editing:
// after setText("b") the action still holds "a".
void tst_SavedAction::immediateApply()
{
    SavedAction check, line;
    check.setValue(false);
    line.setValue("a");
    QCheckBox checkBox;
    QLineEdit lineEdit;
    check.connectWidget(&checkBox, ImmediateApply);
    line.connectWidget(&lineEdit, ImmediateApply);
    checkBox.click();
    QCOMPARE(check.value(), QVariant(true));
    lineEdit.setText("b");
    QCOMPARE(line.value(), QVariant("a"));
    emit lineEdit.editingFinished();
    QCOMPARE(line.value(), QVariant("b"));
}

void tst_SavedAction::immediateApplyKinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("spin box") << "spin" << QVariant(5);
    QTest::newRow("group box toggled") << "group" << QVariant(true);
    QTest::newRow("text edit") << "text" << QVariant("typed");
    QTest::newRow("path chooser edited") << "chooser-edit" << QVariant("/usr");
    QTest::newRow("path chooser browsed") << "chooser-browse" << QVariant("/usr");
}

// Each kind passes its edit back through the signal it emits for a
// programmatic change too.
void tst_SavedAction::immediateApplyKinds()
{
    QFETCH(QString, kind);
    QFETCH(QVariant, expected);
    SavedAction action;
    // Created before the first setValue(), so that call is counted too.
    QSignalSpy spy(&action, &SavedAction::valueChanged);
    if (kind == "spin") {
        action.setValue(1);
        QSpinBox spinBox;
        action.connectWidget(&spinBox, ImmediateApply);
        spinBox.setValue(5);
    } else if (kind == "group") {
        action.setValue(false);
        QGroupBox groupBox;
        groupBox.setCheckable(true);
        action.connectWidget(&groupBox, ImmediateApply);
        groupBox.setChecked(true);
    } else if (kind == "text") {
        action.setValue("old");
        QTextEdit textEdit;
        action.connectWidget(&textEdit, ImmediateApply);
        textEdit.setPlainText("typed");
    } else {
        action.setValue("/tmp");
        PathChooser chooser;
        action.connectWidget(&chooser, ImmediateApply);
        chooser.setPath("/usr");
        // Setting the path alone does not change the action; one of the two finishing signals
        // below has to follow.
        QCOMPARE(action.value(), QVariant("/tmp"));
        if (kind == "chooser-edit")
            emit chooser.editingFinished();
        else
            emit chooser.browsingFinished();
    }
    QCOMPARE(action.value(), expected);
    // One signal for the initial value and one for the edit. Binding must not add another, nor may
    // the destruction of the widget, which has gone out of scope by now.
    QCOMPARE(spy.count(), 2);
}

void tst_SavedAction::nonCheckableGroupBox()
{
    SavedAction action;
    action.setToolTip("tip");
    QGroupBox groupBox;
    // The warning does not end the binding early, as the tool tip still arrives. An announced
    // message that never comes fails the test.
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression("^connectWidget to non-checkable group box "));
    action.connectWidget(&groupBox);
    QCOMPARE(groupBox.toolTip(), QString("tip"));
}

void tst_SavedAction::setValueWithoutEmit()
{
    SavedAction action;
    action.setCheckable(true);
    QSignalSpy spy(&action, &SavedAction::valueChanged);
    // The second argument suppresses only the signal; value and checked state are both updated.
    action.setValue(true, false);
    QCOMPARE(action.value(), QVariant(true));
    QVERIFY(action.isChecked());
    QCOMPARE(spy.count(), 0);
}

void tst_SavedAction::pathListEditorOnlyThroughApply()
{
    SavedAction action;
    action.setValue(QStringList{"/a", "/b"});
    PathListEditor editor;
    // Despite ImmediateApply the edited list stays in the editor until apply() fetches it. Passing
    // nullptr there takes over the value without any settings to store it in.
    action.connectWidget(&editor, ImmediateApply);
    QCOMPARE(editor.pathList(), (QStringList{"/a", "/b"}));
    editor.setPathList({"/c"});
    QCOMPARE(action.value(), QVariant(QStringList{"/a", "/b"}));
    action.apply(nullptr);
    QCOMPARE(action.value(), QVariant(QStringList{"/c"}));
}

void tst_SavedAction::rebindAfterFinish()
{
    SavedAction action;
    action.setValue(3);
    QSpinBox first, second, third;
    SavedActionSet set;
    set.insert(&action, &first);

    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"!m_widget\""));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^ALREADY CONNECTED: "));
    action.connectWidget(&second);
    // A new spin box shows 0, so 0 instead of 3 means the refused widget was not touched.
    QCOMPARE(second.value(), 0);

    set.finish();
    // Static because a message handler is a plain function pointer, so the lambda cannot capture a
    // local list.
    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &msg) { messages.append(msg); });
    action.connectWidget(&third);
    // Restored before the comparison, since a failing QCOMPARE returns at once and would leave the
    // handler installed.
    qInstallMessageHandler(previous);
    QCOMPARE(messages, QStringList());
    QCOMPARE(third.value(), 3);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Cannot connect widget "));
    QWidget plain;
    // Frees the action from the third spin box; otherwise the next call would report an existing
    // connection rather than the unsupported widget type.
    action.disconnectWidget();
    action.connectWidget(&plain);
}

// A page widget that goes away without finish() leaves the action free for
// the next page, and applying does not reach the dead widget.
void tst_SavedAction::destroyedWidgetUnbinds()
{
    SavedAction action;
    action.setValue(3);
    SavedActionSet set;
    auto first = new QSpinBox;
    set.insert(&action, first);
    // Deleted while still bound, with neither finish() nor disconnectWidget() called first.
    delete first;
    set.apply(nullptr);
    QCOMPARE(action.value(), QVariant(3));

    static QStringList messages;
    messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &msg) { messages.append(msg); });
    QSpinBox second;
    action.connectWidget(&second);
    qInstallMessageHandler(previous);
    QCOMPARE(messages, QStringList());
    QCOMPARE(second.value(), 3);
}

void tst_SavedAction::toStringDescribes()
{
    SavedAction action;
    action.setValue(1);
    action.setDefaultValue(true);
    action.setSettingsKey("DebugMode", "Key");
    // Group and key are joined by a slash, and two spaces separate the fields.
    QCOMPARE(action.toString(), QString("value: 1  defaultvalue: true  settingskey: DebugMode/Key"));
}

QTEST_MAIN(tst_SavedAction)

#include "tst_savedaction.moc"
