/*
 * Checks that a wizard page with a name entry and a path entry reports completeness, announces
 * changes and exposes wizard fields. The tests drive it through its setters or through child
 * widgets looked up by object name, then read isComplete(), signal counts or the wizard's fields.
 * Completeness needs both entries valid, and both the change signal and the activation signal
 * depend on it. The temporary directory is shared and must exist before the tests run, as it
 * serves as the valid path.
 */
#include <utils/fancylineedit.h>
#include <utils/filenamevalidatinglineedit.h>
#include <utils/filewizardpage.h>
#include <utils/pathchooser.h>
#include <utils/wizard.h>
#include <utils/wizardprogress.h>

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace Utils;

class tst_FileWizardPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void form();
    void completeness();
    void bothEntriesDecide_data();
    void bothEntriesDecide();
    void activation();
    void fields();

private:
    QTemporaryDir m_tempDir;
};

void tst_FileWizardPage::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_tempDir.isValid());
}

void tst_FileWizardPage::form()
{
    FileWizardPage page;
    QCOMPARE(page.objectName(), QString("Utils__WizardPage"));
    QCOMPARE(page.title(), QString("Choose the Location"));
    QCOMPARE(page.property("shortTitle").toString(), QString("Location"));
    QCOMPARE(page.findChild<QLabel *>("nameLabel")->text(), QString("Name:"));
    QCOMPARE(page.findChild<QLabel *>("pathLabel")->text(), QString("Path:"));
    // The object names are part of what is checked: a renamed child makes findChild() return null,
    // which fails here and would crash the label lookups.
    QVERIFY(page.findChild<FileNameValidatingLineEdit *>("nameLineEdit"));
    QVERIFY(page.findChild<PathChooser *>("pathChooser"));

    page.setNameLabelText("Class name:");
    page.setPathLabelText("Location:");
    QCOMPARE(page.findChild<QLabel *>("nameLabel")->text(), QString("Class name:"));
    QCOMPARE(page.findChild<QLabel *>("pathLabel")->text(), QString("Location:"));

    Wizard wizard;
    wizard.addPage(new FileWizardPage);
    // The progress item takes the page's short title, not the longer "Choose the Location" shown
    // on the page itself.
    QCOMPARE(wizard.wizardProgress()->startItem()->title(), QString("Location"));
}

void tst_FileWizardPage::completeness()
{
    FileWizardPage page;
    QVERIFY(!page.isComplete());
    QSignalSpy spy(&page, &QWizardPage::completeChanged);

    page.setFileName("main.cpp");
    QVERIFY(!page.isComplete());
    // One valid entry does not change the overall state, so no signal may be sent yet.
    QCOMPARE(spy.count(), 0);

    page.setPath(m_tempDir.path());
    QVERIFY(page.isComplete());
    QCOMPARE(spy.count(), 1);
    QCOMPARE(page.path(), m_tempDir.path());
    QCOMPARE(page.fileName(), QString("main.cpp"));

    // Nothing creates "missing", so the path is invalid and the page goes back to incomplete,
    // which is the second change.
    page.setPath(m_tempDir.filePath("missing"));
    QVERIFY(!page.isComplete());
    QCOMPARE(spy.count(), 2);
}

void tst_FileWizardPage::bothEntriesDecide_data()
{
    QTest::addColumn<bool>("pathFirst");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("complete");
    QTest::newRow("name-then-path") << false << "main.cpp" << true;
    QTest::newRow("path-then-name") << true << "main.cpp" << true;
    QTest::newRow("path-then-bad-name") << true << "a/b.cpp" << false;
    QTest::newRow("bad-name-then-path") << false << "a/b.cpp" << false;
}

// Either entry may become valid last; an invalid name keeps the page incomplete.
void tst_FileWizardPage::bothEntriesDecide()
{
    QFETCH(bool, pathFirst);
    QFETCH(QString, name);
    QFETCH(bool, complete);
    FileWizardPage page;
    QSignalSpy spy(&page, &QWizardPage::completeChanged);
    if (pathFirst)
        page.setPath(m_tempDir.path());
    page.setFileName(name);
    if (!pathFirst)
        page.setPath(m_tempDir.path());
    QCOMPARE(page.isComplete(), complete);
    // The signal follows the combined state, not each entry: two valid entries give one change,
    // while a bad name leaves the page incomplete throughout and gives none.
    QCOMPARE(spy.count(), complete ? 1 : 0);

    // Clearing the name undoes a complete page.
    page.setFileName(QString());
    QVERIFY(!page.isComplete());
    // A complete page flips back, raising the count from 1 to 2; a page that never became complete
    // stays at 0.
    QCOMPARE(spy.count(), complete ? 2 : 0);
}

void tst_FileWizardPage::activation()
{
    FileWizardPage page;
    QSignalSpy spy(&page, &FileWizardPage::activated);
    auto nameEdit = page.findChild<FileNameValidatingLineEdit *>("nameLineEdit");
    auto pathChooser = page.findChild<PathChooser *>("pathChooser");

    page.setFileName("main.cpp");
    // The children's signals are emitted directly to show that the page holds them back while the
    // path is still unset.
    emit nameEdit->validReturnPressed();
    emit pathChooser->returnPressed();
    QCOMPARE(spy.count(), 0);

    page.setPath(m_tempDir.path());
    emit nameEdit->validReturnPressed();
    QCOMPARE(spy.count(), 1);
    // A real key press covers the whole way from the chooser's line edit through its own signal to
    // the page.
    QTest::keyClick(pathChooser->lineEdit(), Qt::Key_Return);
    QCOMPARE(spy.count(), 2);
}

void tst_FileWizardPage::fields()
{
    Wizard wizard;
    auto page = new FileWizardPage;
    wizard.addPage(page);
    QCOMPARE(wizard.fieldNames(), QSet<QString>({"Path", "FileName"}));

    page->setFileName("widget.h");
    page->setPath(m_tempDir.path());
    QCOMPARE(wizard.field("FileName").toString(), QString("widget.h"));
    QCOMPARE(wizard.field("Path").toString(), m_tempDir.path());

    // Fields also work in the other direction: writing one through the wizard changes the page's
    // entry. The path need not exist for that, as "sub" is never created.
    wizard.setField("FileName", "other.h");
    QCOMPARE(page->fileName(), QString("other.h"));
    wizard.setField("Path", m_tempDir.filePath("sub"));
    QCOMPARE(page->path(), m_tempDir.filePath("sub"));
}

QTEST_MAIN(tst_FileWizardPage)

#include "tst_filewizardpage.moc"
