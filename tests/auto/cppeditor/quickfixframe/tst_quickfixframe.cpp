#include <cppeditor/cppquickfix.h>
#include <cppeditor/cppquickfixassistant.h>

#include <testlib/quickfixtestcase.h>

#include <cplusplus/ast.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/changeset.h>

#include <QtTest>

using namespace CppEditor;
using TestLib::QuickFixTestFile;

namespace {

// Offers one operation per description on every request; performing it
// appends a comment with its description at the request's position.
class StubOperation : public CppQuickFixOperation
{
public:
    StubOperation(const Internal::CppQuickFixInterface &interface, const QString &text,
                  int priority)
        : CppQuickFixOperation(interface, priority)
    {
        setDescription(text);
    }

    void perform() override
    {
        CppTools::CppRefactoringChanges changes(snapshot());
        CppTools::CppRefactoringFilePtr file = changes.file(fileName());
        Utils::ChangeSet changeSet;
        changeSet.insert(position(), QStringLiteral("/*") + description() + QStringLiteral("*/"));
        file->setChangeSet(changeSet);
        file->apply();
    }
};

class StubFactory : public CppQuickFixFactory
{
    Q_OBJECT

public:
    QList<QPair<QString, int>> offers;
    int matched = 0;

    void match(const Internal::CppQuickFixInterface &interface,
               TextEditor::QuickFixOperations &result) override
    {
        ++matched;
        for (const auto &offer : qAsConst(offers))
            result << TextEditor::QuickFixOperation::Ptr(
                          new StubOperation(interface, offer.first, offer.second));
    }
};

} // namespace

class tst_QuickFixFrame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void harnessPerformsByDescription();

private:
    TestLib::QuickFixTestCase m_case;
    StubFactory *m_first = nullptr;
    StubFactory *m_second = nullptr;
};

void tst_QuickFixFrame::initTestCase()
{
    QString error;
    QVERIFY2(m_case.setUp(&error), qPrintable(error));
    m_first = new StubFactory;
    m_second = new StubFactory;
    ExtensionSystem::PluginManager::addObject(m_first);
    ExtensionSystem::PluginManager::addObject(m_second);
}

void tst_QuickFixFrame::cleanupTestCase()
{
    ExtensionSystem::PluginManager::removeObject(m_first);
    ExtensionSystem::PluginManager::removeObject(m_second);
    delete m_first;
    delete m_second;
    m_case.tearDown();
}

void tst_QuickFixFrame::harnessPerformsByDescription()
{
    m_first->offers = {{"Beta", 1}, {"Alpha", 1}};
    m_second->offers = {{"Zeta", 5}};
    QString error;
    QVERIFY2(m_case.load({{"a.cpp", "int f() { return 1 +@ 2; }\n",
                           "int f() { return 1 +/*Alpha*/ 2; }\n"},
                          {"a.h", "int g();\n", ""},
                          {"b.h", "int h();\n", "", false}}, &error),
             qPrintable(error));
    QCOMPARE(m_case.offers(), QStringList({"Beta", "Alpha", "Zeta"}));
    QCOMPARE(m_case.offersByPriority(), QStringList({"Zeta", "Alpha", "Beta"}));
    QVERIFY2(!m_case.perform("Gamma", &error), "an unknown offer is refused");
    QVERIFY2(error.contains("\"Beta\", \"Alpha\", \"Zeta\""), qPrintable(error));
    QVERIFY2(m_case.perform("Alpha", &error), qPrintable(error));
    QString diff;
    QVERIFY2(m_case.matchesExpected(&diff), qPrintable(diff));
}

QTEST_MAIN(tst_QuickFixFrame)
#include "tst_quickfixframe.moc"
