/*
 * Checks how a ParameterAction derives its text and enabled state from its parameter. A non-empty
 * parameter is put into the template with "%1", an empty one selects the plain text, and the
 * enabling mode decides whether the enabled state follows along. Changing one of these properties
 * has no visible effect until setParameter() is called again.
 */
#include <utils/parameteraction.h>

#include <QtTest>

using namespace Utils;

class tst_ParameterAction : public QObject
{
    Q_OBJECT

private slots:
    void text_data();
    void text();
    void enabling_data();
    void enabling();
    void propertiesApplyAtNextParameter();
};

void tst_ParameterAction::text_data()
{
    QTest::addColumn<QString>("parameter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("file") << "main.cpp" << "Build File \"main.cpp\"";
    QTest::newRow("empty") << "" << "Build File";
    // The inserted name is not searched for markers again, so its own "%1" stays as it is.
    QTest::newRow("marker-in-parameter") << "a%2b%1" << "Build File \"a%2b%1\"";
    // Callers escape a name's ampersands for the menu; they are not escaped twice.
    QTest::newRow("escaped-ampersand") << "R&&D.cpp" << "Build File \"R&&D.cpp\"";
}

void tst_ParameterAction::text()
{
    QFETCH(QString, parameter);
    QFETCH(QString, expected);
    ParameterAction action("Build File", "Build File \"%1\"", ParameterAction::AlwaysEnabled);
    QCOMPARE(action.text(), QString("Build File"));
    // Starting from another parameter shows that the new one replaces it, and that an empty one
    // brings back the plain text.
    action.setParameter("other.cpp");
    action.setParameter(parameter);
    QCOMPARE(action.text(), expected);
}

void tst_ParameterAction::enabling_data()
{
    QTest::addColumn<ParameterAction::EnablingMode>("mode");
    QTest::addColumn<bool>("enabledWithName");
    QTest::addColumn<bool>("enabledWithoutName");
    // Both columns are false because enabling() disables the action first, and this mode leaves
    // the enabled state alone.
    QTest::newRow("always") << ParameterAction::AlwaysEnabled << false << false;
    QTest::newRow("with-parameter") << ParameterAction::EnabledWithParameter << true << false;
}

void tst_ParameterAction::enabling()
{
    QFETCH(ParameterAction::EnablingMode, mode);
    QFETCH(bool, enabledWithName);
    QFETCH(bool, enabledWithoutName);
    ParameterAction action("Run", "Run %1", mode);
    action.setEnabled(false);
    action.setParameter("app");
    QCOMPARE(action.isEnabled(), enabledWithName);
    action.setParameter(QString());
    QCOMPARE(action.isEnabled(), enabledWithoutName);
}

void tst_ParameterAction::propertiesApplyAtNextParameter()
{
    ParameterAction action("Close", "Close %1", ParameterAction::AlwaysEnabled);
    // QObject::setProperty() returns true only for declared properties, so these checks also prove
    // that the names exist.
    QVERIFY(action.setProperty("emptyText", "Close Nothing"));
    QVERIFY(action.setProperty("parameterText", "Close \"%1\""));
    action.setEnabled(false);
    // The mode is given by its key as a string, which works because the meta-object system knows
    // the enum.
    QVERIFY(action.setProperty("enablingMode", "EnabledWithParameter"));
    QCOMPARE(action.enablingMode(), ParameterAction::EnabledWithParameter);
    QCOMPARE(action.text(), QString("Close"));
    QVERIFY(!action.isEnabled());

    // The new template and mode take effect from here on, for the empty parameter first.
    action.setParameter(QString());
    QCOMPARE(action.text(), QString("Close Nothing"));
    QVERIFY(!action.isEnabled());
    action.setParameter("x.h");
    QCOMPARE(action.text(), QString("Close \"x.h\""));
    QVERIFY(action.isEnabled());
}

QTEST_MAIN(tst_ParameterAction)

#include "tst_parameteraction.moc"
