#include "startup.h"

#include <testlib/runvortane.h>

#include <core/icore.h>
#include <texteditor/completionsettings.h>
#include <texteditor/texteditorsettings.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace Core;

namespace {

struct PageLook
{
    bool found = false;
    QString tab;
    QStringList caseItems;
    QStringList triggerItems;
    QString trigger;
    bool timeoutEnabledAtStart = true;
    bool timeoutEnabledForAlways = false;
    bool timeoutEnabledForWhenTriggered = true;
    QString commentsTitle;
    int storedTrigger = -1;
    QVariant storedDoxygen;
};

template <typename T>
T *child(QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

QStringList items(QComboBox *box)
{
    QStringList result;
    for (int i = 0; i < box->count(); ++i)
        result << box->itemText(i);
    return result;
}

// Opens Tools > Options on the Completion page, pictures it as it opens,
// tries the trigger choices, unchecks the Doxygen blocks, applies and closes.
void lookAtCompletionPage(PageLook *look, const QString &shotPath)
{
    QTimer::singleShot(300, qApp, [look, shotPath] {
        auto dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        QWidget *page = nullptr;
        for (QWidget *w : dialog->findChildren<QWidget *>(
                 QLatin1String("CppTools__Internal__CompletionSettingsPage"))) {
            if (w->isVisible())
                page = w;
        }
        auto trigger = page ? child<QComboBox>(page, "completionTrigger") : nullptr;
        auto timeout = page ? child<QSpinBox>(page, "automaticProposalTimeoutSpinBox") : nullptr;
        auto timeoutLabel = page ? child<QLabel>(page, "automaticProposalTimeoutLabel") : nullptr;
        auto caseSensitivity = page ? child<QComboBox>(page, "caseSensitivity") : nullptr;
        auto comments = page ? child<QGroupBox>(page, "docCommentsGroup") : nullptr;
        auto doxygen = page ? child<QCheckBox>(page, "enableDoxygenCheckBox") : nullptr;
        if (!trigger || !timeout || !timeoutLabel || !caseSensitivity || !comments || !doxygen) {
            dialog->reject();
            return;
        }
        look->found = true;
        for (QTabWidget *tabs : dialog->findChildren<QTabWidget *>()) {
            if (tabs->isVisible() && tabs->currentWidget()
                    && tabs->currentWidget()->isAncestorOf(page)) {
                look->tab = tabs->tabText(tabs->currentIndex());
            }
        }
        look->caseItems = items(caseSensitivity);
        look->triggerItems = items(trigger);
        look->trigger = trigger->currentText();
        look->timeoutEnabledAtStart = timeout->isEnabled() || timeoutLabel->isEnabled();
        look->commentsTitle = comments->title();
        dialog->grab().save(shotPath);

        trigger->setCurrentIndex(trigger->findText("Always"));
        look->timeoutEnabledForAlways = timeout->isEnabled() && timeoutLabel->isEnabled();
        trigger->setCurrentIndex(trigger->findText("When Triggered"));
        look->timeoutEnabledForWhenTriggered = timeout->isEnabled() || timeoutLabel->isEnabled();
        doxygen->setChecked(false);

        if (auto buttons = dialog->findChild<QDialogButtonBox *>())
            buttons->button(QDialogButtonBox::Apply)->click();
        look->storedTrigger = int(TextEditor::TextEditorSettings::completionSettings()
                                  .completionTrigger);
        look->storedDoxygen
                = ICore::settings()->value("CppToolsDocumentationComments/EnableDoxygenBlocks");
        dialog->reject();
    });
    ICore::showOptionsDialog("P.Completion");
}

} // namespace

// Starts the whole program in this process with completion set to start
// manually, and looks at Tools > Options > Text Editor > Completion.
class tst_CompletionPageShot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void completionPage();

private:
    QTemporaryDir m_root;
};

void tst_CompletionPageShot::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_root.isValid());
    QVERIFY(TestLib::useOwnRuntimeFolder(m_root.filePath("runtime")));
    QVERIFY(TestLib::writeUserSettings(m_root.filePath("settings"),
                                       {{"CppTools/Completion/CompletionTrigger", 0}}));
}

void tst_CompletionPageShot::completionPage()
{
    const QString shotPath = m_root.filePath("completionpage.png");
    PageLook look;
    const int exitCode = TestLib::runVortaneUntilOpened(
        "tst_completionpageshot", m_root.filePath("settings"),
        [&] { lookAtCompletionPage(&look, shotPath); });

    qInfo().noquote() << "picture:" << shotPath;
    QCOMPARE(exitCode, 0);
    QVERIFY(look.found);
    QVERIFY(QFileInfo::exists(shotPath));
    QCOMPARE(look.tab, QString("Completion"));
    QCOMPARE(look.caseItems, QStringList({"Full", "None", "First Letter"}));
    QCOMPARE(look.triggerItems, QStringList({"Manually", "When Triggered", "Always"}));
    QCOMPARE(look.trigger, QString("Manually"));
    QVERIFY(!look.timeoutEnabledAtStart);
    QVERIFY(look.timeoutEnabledForAlways);
    QVERIFY(!look.timeoutEnabledForWhenTriggered);
    QCOMPARE(look.commentsTitle, QString("Documentation Comments"));
    QCOMPARE(look.storedTrigger, int(TextEditor::CompletionSettings::TriggeredCompletion));
    QCOMPARE(look.storedDoxygen, QVariant(false));
}

QTEST_APPLESS_MAIN(tst_CompletionPageShot)

#include "tst_completionpageshot.moc"
