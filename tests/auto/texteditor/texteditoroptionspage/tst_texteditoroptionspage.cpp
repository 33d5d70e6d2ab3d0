/*
 * Tests the base class shared by the text editor's options pages, and the font page, partly by
 * direct calls and partly through the real settings dialog. Pages are put into the plugin
 * manager's object pool, the dialog is opened on a page id, and the steps of a test run from a
 * timer inside the dialog's modal loop. Results are gathered there and checked after the dialog
 * has closed. Each test has its own settings file in a temporary directory, and cleanup empties
 * the pool again, so neither pages nor stored values pass from one test to the next.
 */
#include <texteditor/fontsettings.h>
#include <texteditor/fontsettingspage.h>
#include <texteditor/texteditoroptionspage.h>
#include <texteditor/texteditorsettings.h>

#include <core/dialogs/settingsdialog.h>
#include <extensionsystem/pluginmanager.h>
#include <utils/fancylineedit.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStackedLayout>
#include <QTabWidget>
#include <QTimer>
#include <QTranslator>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

using namespace TextEditor;
using Core::Internal::SettingsDialog;
using ExtensionSystem::PluginManager;

namespace {

// A page of the category that only counts what the dialog asks of it.
class CountingPage : public TextEditorOptionsPage
{
public:
    CountingPage(Core::Id id, const QString &name)
    {
        setId(id);
        setDisplayName(name);
    }

    // Builds the widget on the first call and returns the same one until it is deleted. The
    // QPointer turns null on deletion, whether by finish() or by another owner, so the next call
    // builds a new widget instead of returning a dangling pointer.
    QWidget *widget() override
    {
        if (!m_widget) {
            m_widget = new QWidget;
            new QLabel(displayName(), m_widget);
        }
        return m_widget;
    }
    void apply() override { ++applies; }
    void finish() override { delete m_widget; }

    QString iconPath() const { return m_categoryIcon; }

    int applies = 0;

private:
    QPointer<QWidget> m_widget;
};

// A page elsewhere, to open the dialog away from the text editor category.
class OtherPage : public Core::IOptionsPage
{
public:
    OtherPage()
    {
        setId("A.Other");
        setCategory("A.Core");
        setDisplayName("Other");
        setDisplayCategory("Core");
    }
    QWidget *widget() override
    {
        // The label holds the word that keywordSearchIsNoVisit() types into the dialog's filter.
        if (!m_widget)
            m_widget = new QLabel("Zebra crossing");
        return m_widget;
    }
    void apply() override {}
    void finish() override { delete m_widget; }

private:
    QPointer<QWidget> m_widget;
};

// Returns the tabs of the category on show, or null if the current page of the stack is no tab
// widget. A QTabWidget has a stacked layout inside it as well, so the layout is picked by its
// parent widget being the dialog itself.
QTabWidget *currentTabs(SettingsDialog *dialog)
{
    for (QStackedLayout *layout : dialog->findChildren<QStackedLayout *>()) {
        if (layout->parentWidget() == dialog)
            return qobject_cast<QTabWidget *>(layout->currentWidget());
    }
    return nullptr;
}

// Runs the dialog with the actions done from inside its modal loop; a dialog
// left open is cancelled so that a failure cannot hang.
bool runWith(SettingsDialog *dialog, const std::function<void()> &actions)
{
    // A zero timer fires once runModal() runs its event loop, so the actions find the dialog open.
    // As the dialog is the context object, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, dialog, [dialog, actions] {
        actions();
        if (dialog->isVisible())
            dialog->reject();
    });
    return dialog->runModal();
}

// Looks the font page's form up by object name. Asking the page through widget() would build the
// form and so hide whether the dialog had done it.
QWidget *fontPageWidget()
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (widget->objectName() == "TextEditor__Internal__FontSettingsPage")
            return widget;
    }
    return nullptr;
}

} // namespace

class tst_TextEditorOptionsPage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void category();
    void categoryNameTranslated();
    void tabsInIdOrder();
    void keywordSearchIsNoVisit();
    void sameWidgetUntilFinish();

private:
    template <typename Page>
    Page *pool(Page *page)
    {
        // The page is owned by m_pooled; the plugin manager gets the same raw pointer, which
        // cleanup() takes back before the page is deleted.
        m_pooled.emplace_back(page);
        PluginManager::addObject(page);
        return page;
    }
    FontSettingsPage *poolFontPage()
    {
        return pool(new FontSettingsPage(TextEditorSettings::initialFormats(), "A.FontSettings"));
    }

    // Declared first and so destroyed last, after the directory and the pooled pages.
    std::unique_ptr<PluginManager> m_manager;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::vector<std::unique_ptr<QObject>> m_pooled;
};

void tst_TextEditorOptionsPage::initTestCase()
{
    // Test mode moves the standard paths away from the user's own configuration.
    QStandardPaths::setTestModeEnabled(true);
    Q_INIT_RESOURCE(styles);
    m_manager.reset(new PluginManager);
}

void tst_TextEditorOptionsPage::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    PluginManager::setSettings(new QSettings(m_dir->filePath("user.ini"), QSettings::IniFormat));
}

void tst_TextEditorOptionsPage::cleanup()
{
    // Carries out pending deleteLater() calls while the pages still exist and are pooled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto &object : m_pooled)
        PluginManager::removeObject(object.get());
    m_pooled.clear();
    // The settings are detached before the directory that holds their file is removed.
    PluginManager::setSettings(nullptr);
    m_dir.reset();
}

void tst_TextEditorOptionsPage::category()
{
    CountingPage page("X.Page", "Page");
    QCOMPARE(page.category(), Core::Id("C.TextEditor"));
    QCOMPARE(page.displayCategory(), QString("Text Editor"));
    QCOMPARE(page.iconPath(), QString(":/core/images/category_texteditor.png"));
    QCOMPARE(page.id(), Core::Id("X.Page"));

    const QMetaObject *meta = &TextEditorOptionsPage::staticMetaObject;
    QCOMPARE(meta->className(), "TextEditor::TextEditorOptionsPage");
    QCOMPARE(meta->superClass(), &Core::IOptionsPage::staticMetaObject);
    // The count includes inherited methods, so equal counts mean that the class adds no signals,
    // slots or invokable methods.
    QCOMPARE(meta->methodCount(), Core::IOptionsPage::staticMetaObject.methodCount());
    QVERIFY(qobject_cast<TextEditorOptionsPage *>(&page));
    OtherPage other;
    QVERIFY(!qobject_cast<TextEditorOptionsPage *>(&other));
}

// Translates only the category name, in the context the translation files use.
class CategoryTranslator : public QTranslator
{
public:
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "TextEditor") == 0 && qstrcmp(sourceText, "Text Editor") == 0)
            return QString::fromUtf8("\u00c9diteur de texte");
        // A null string means no translation, and Qt falls back to the source text.
        return QString();
    }
    // A translator without a loaded file counts as empty by default, and installTranslator() would
    // then return false.
    bool isEmpty() const override { return false; }
};

void tst_TextEditorOptionsPage::categoryNameTranslated()
{
    CategoryTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    CountingPage page("X.Page", "Page");
    // With the translator gone before the check, the name has to have been translated while the
    // page was constructed.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(page.displayCategory(), QString::fromUtf8("\u00c9diteur de texte"));
}

void tst_TextEditorOptionsPage::tabsInIdOrder()
{
    // Pooled against their order; "d." sorts after "E." unless case is ignored.
    pool(new CountingPage("P.Completion", "Completion"));
    pool(new CountingPage("E.HighlighterSettings", "Generic Highlighter"));
    pool(new CountingPage("d.DisplaySettings", "Display"));
    poolFontPage();
    pool(new CountingPage("F.SnippetsSettings", "Snippets"));
    pool(new CountingPage("B.BehaviourSettings", "Behavior"));

    SettingsDialog *dialog = SettingsDialog::dialogFor(nullptr, "B.BehaviourSettings");
    QStringList titles;
    QString category;
    // The checks stay outside the lambda, as a failing QCOMPARE would return from the lambda alone
    // and let the test go on.
    runWith(dialog, [&] {
        QTabWidget *tabs = currentTabs(dialog);
        for (int tab = 0; tabs && tab < tabs->count(); ++tab)
            titles << tabs->tabText(tab);
        category = dialog->findChild<QListView *>()->currentIndex().data().toString();
    });
    // The ids sort as A, B, d, E, F, P. The doubled ampersand is how a tab text writes a literal
    // one.
    QCOMPARE(titles, QStringList({"Font && Colors", "Behavior", "Display", "Generic Highlighter",
                                  "Snippets", "Completion"}));
    QCOMPARE(category, QString("Text Editor"));
}

void tst_TextEditorOptionsPage::keywordSearchIsNoVisit()
{
    pool(new OtherPage);
    FontSettingsPage *fontPage = poolFontPage();

    SettingsDialog *dialog = SettingsDialog::dialogFor(nullptr, "A.Other");
    QPointer<QWidget> searched;
    // Kept apart from the pointer, which is expected to be null again once the dialog has closed.
    bool built = false;
    runWith(dialog, [&] {
        // Searching asks every page for its texts, and so builds its widget.
        dialog->findChild<Utils::FancyLineEdit *>()->setText("Zebra");
        searched = fontPageWidget();
        built = searched;
        if (!built)
            return;
        // An edit in a form that was built for the search but not visited; accepting the dialog
        // must not store the 170.
        searched->findChild<QSpinBox *>("zoomSpinBox")->setValue(170);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    QVERIFY(built);
    QVERIFY(searched.isNull());
    QCOMPARE(fontPage->currentFontSettings().fontZoom(), 100);
    QVERIFY(!PluginManager::settings()->contains("TextEditor/FontZoom"));
}

void tst_TextEditorOptionsPage::sameWidgetUntilFinish()
{
    FontSettingsPage page(TextEditorSettings::initialFormats(), "A.FontSettings");
    page.finish(); // never shown: nothing to drop

    QPointer<QWidget> first = page.widget();
    QCOMPARE(page.widget(), first.data());
    first->findChild<QSpinBox *>("zoomSpinBox")->setValue(200);
    page.finish();
    QVERIFY(first.isNull());

    // A new form shows the stored value, not the dropped edit.
    QPointer<QWidget> second = page.widget();
    QCOMPARE(second->findChild<QSpinBox *>("zoomSpinBox")->value(), 100);

    // Its owner may destroy it; the page then builds another.
    delete second.data();
    // Applying without a form has nothing to read, so no zoom may reach the settings; the last
    // check covers this as well.
    page.apply();
    QWidget *third = page.widget();
    QVERIFY(third);
    QCOMPARE(page.widget(), third);
    page.finish();
    QVERIFY(!PluginManager::settings()->contains("TextEditor/FontZoom"));
}

QTEST_MAIN(tst_TextEditorOptionsPage)

#include "tst_texteditoroptionspage.moc"
