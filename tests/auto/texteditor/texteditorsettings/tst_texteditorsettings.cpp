/*
 * Runs the TextEditorSettings hub against a real PluginManager object pool and a temporary ini
 * file. One PluginManager serves the whole run, while init and cleanup give each test function,
 * and each data row, settings of its own. A hub takes over the stored values when it is
 * constructed, so tests write their keys first, build the hub next, and then check the static
 * getters, the signals and the keys written back. The hub is one instance reached through static
 * calls, so a test has to destroy its hub before the next one starts.
 */
#include <texteditor/behaviorsettings.h>
#include <texteditor/behaviorsettingspage.h>
#include <texteditor/codestylepool.h>
#include <texteditor/completionsettings.h>
#include <texteditor/displaysettings.h>
#include <texteditor/displaysettingspage.h>
#include <texteditor/extraencodingsettings.h>
#include <texteditor/fontsettings.h>
#include <texteditor/fontsettingspage.h>
#include <texteditor/icodestylepreferencesfactory.h>
#include <texteditor/marginsettings.h>
#include <texteditor/simplecodestylepreferences.h>
#include <texteditor/storagesettings.h>
#include <texteditor/texteditorsettings.h>
#include <texteditor/typingsettings.h>
#include <texteditor/generichighlighter/highlightersettings.h>
#include <texteditor/generichighlighter/highlightersettingspage.h>

#include <core/dialogs/ioptionspage.h>
#include <extensionsystem/pluginmanager.h>

#include <utils/fadingindicator.h>

#include <QLabel>
#include <QSettings>
#include <QtTest>

#include <memory>

using namespace TextEditor;
using ExtensionSystem::PluginManager;

// An editor widget as the hub sees it: it asks for zoom steps.
class ZoomingObject : public QObject
{
    Q_OBJECT

signals:
    void zoomRequested(int step);
};

// Zoom requests carry a step but no widget, and the indicator still has to appear on the widget
// that asked. The request must therefore arrive through a signal connection, with this widget as
// its sender.
class ZoomingWidget : public QWidget
{
    Q_OBJECT

signals:
    void zoomRequested(int step);
    void resetRequested();
};

// Serves for registration and lookup alone: the registry takes its key from languageId(), and the
// create functions return null, so a test must not ask it for a style, an editor or an indenter.
class LanguageFactory : public ICodeStylePreferencesFactory
{
public:
    Core::Id languageId() override { return "Test.Language"; }
    QString displayName() override { return QLatin1String("Test"); }
    ICodeStylePreferences *createCodeStyle() const override { return nullptr; }
    QWidget *createEditor(ICodeStylePreferences *, QWidget *) const override { return nullptr; }
    Indenter *createIndenter() const override { return nullptr; }
    ISnippetProvider *snippetProvider() const override { return nullptr; }
    QString previewText() const override { return QString(); }
};

class tst_TextEditorSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void defaultsWithoutHub();
    void pagesInPool();
    void secondHubIsInert();
    void gettersFollowPages();
    void pageSignalsForwarded();
    void fontZoom_data();
    void fontZoom();
    void zoomReset_data();
    void zoomReset();
    void zoomFromNonWidget();
    void codeStyleRegistries();
    void completionSettings();

private:
    // Fetched anew on each call, because init installs a different QSettings object for every test
    // function and data row.
    QSettings *settings() const { return PluginManager::settings(); }
    static QString indicatorText(QWidget *widget);
    static QLabel *indicatorLabel(QWidget *widget);
    static QStringList pageIds();

    // Created once in initTestCase and kept until the test object goes, whereas the directory
    // below is replaced before each test function and data row.
    std::unique_ptr<PluginManager> m_manager;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_TextEditorSettings::initTestCase()
{
    // Redirects the standard paths to test locations, so a run neither reads nor changes the
    // settings of the person running it.
    QStandardPaths::setTestModeEnabled(true);
    // Registers the resource collection by hand, since the linker can drop the automatic
    // registration when resources come from a static library.
    Q_INIT_RESOURCE(styles);
    m_manager.reset(new PluginManager);
}

void tst_TextEditorSettings::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    PluginManager::setSettings(new QSettings(m_dir->filePath("user.ini"), QSettings::IniFormat));
}

void tst_TextEditorSettings::cleanup()
{
    // Objects given to deleteLater() wait for an event loop that the tests do not keep running.
    // They are deleted here, while the settings are still installed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The settings are detached before the directory with user.ini is removed, so PluginManager
    // does not keep pointing at a file that is gone.
    PluginManager::setSettings(nullptr);
    m_dir.reset();
}

QString tst_TextEditorSettings::indicatorText(QWidget *widget)
{
    // No visible indicator and an indicator without text both give an empty string, so tests
    // compare with QString() to state that nothing is shown.
    const QLabel *label = indicatorLabel(widget);
    return label ? label->text() : QString();
}

QLabel *tst_TextEditorSettings::indicatorLabel(QWidget *widget)
{
    for (QWidget *child : widget->findChildren<QWidget *>()) {
        // The indicator class is internal, so it is found by its meta-object name. These widgets
        // are not shown, which makes isVisible() false for their children; isVisibleTo() asks
        // instead whether the child would appear if the widget were shown.
        if (child->inherits("Utils::Internal::FadingIndicatorPrivate")
            && child->isVisibleTo(widget)) {
            return child->findChild<QLabel *>();
        }
    }
    return nullptr;
}

QStringList tst_TextEditorSettings::pageIds()
{
    QStringList ids;
    for (Core::IOptionsPage *page : PluginManager::objectsOfType<Core::IOptionsPage>())
        ids << page->id().toString();
    return ids;
}

void tst_TextEditorSettings::defaultsWithoutHub()
{
    QVERIFY(!TextEditorSettings::instance());
    QCOMPARE(TextEditorSettings::displaySettings(), DisplaySettings());
    QCOMPARE(TextEditorSettings::typingSettings(), TypingSettings());
    QCOMPARE(TextEditorSettings::completionSettings(), CompletionSettings());
    // Without a hub the value getters return defaults, while the pointer getters return null, also
    // when a language is named.
    QVERIFY(!TextEditorSettings::codeStyle());
    QVERIFY(!TextEditorSettings::codeStyle("Test.Language"));
}

void tst_TextEditorSettings::pagesInPool()
{
    QObject plugin;
    auto hub = new TextEditorSettings(&plugin);
    QCOMPARE(TextEditorSettings::instance(), hub);
    // The list comparison fixes the order in the pool as well as the ids, so registering the pages
    // in another order fails here.
    QCOMPARE(pageIds(), QStringList({"A.FontSettings", "B.BehaviourSettings",
                                     "D.DisplaySettings", "E.HighlighterSettings",
                                     "F.SnippetsSettings"}));
    for (Core::IOptionsPage *page : PluginManager::objectsOfType<Core::IOptionsPage>()) {
        QCOMPARE(page->parent(), hub);
        QCOMPARE(page->category().toString(), QString("C.TextEditor"));
    }

    // The hub is a child of the plugin object on the stack. Deleting it early takes it out of the
    // parent's child list, so it is not deleted again when the plugin object goes.
    delete hub;
    QVERIFY(!TextEditorSettings::instance());
    QVERIFY(PluginManager::allObjects().isEmpty());
}

void tst_TextEditorSettings::secondHubIsInert()
{
    TextEditorSettings first;
    // An expected message that does not arrive fails the test, so this line also proves that the
    // second constructor hit its assertion.
    QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^SOFT ASSERT: \"!m_instance\" in file "
                                                        ".*texteditorsettings\\.cpp"));
    auto second = new TextEditorSettings;
    QVERIFY(second->children().isEmpty());
    QCOMPARE(TextEditorSettings::instance(), &first);
    QCOMPARE(pageIds().size(), 5);

    // The destructor of the inert hub must leave the shared instance, the five pages and the code
    // style of the first hub alone.
    delete second;
    QCOMPARE(TextEditorSettings::instance(), &first);
    QCOMPARE(pageIds().size(), 5);
    QVERIFY(TextEditorSettings::codeStyle());
}

void tst_TextEditorSettings::gettersFollowPages()
{
    settings()->setValue("textDisplaySettings/DisplayLineNumbers", false);
    settings()->setValue("textTypingSettings/AutoIndent", false);
    settings()->setValue("textMarginSettings/MarginColumn", 100);
    // The stored 120 can be told from the 100 a hub starts with when nothing is stored;
    // zoomFromNonWidget relies on that 100.
    settings()->setValue("TextEditor/FontZoom", 120);
    TextEditorSettings hub;

    QVERIFY(!TextEditorSettings::displaySettings().m_displayLineNumbers);
    QVERIFY(!TextEditorSettings::typingSettings().autoIndent);
    QCOMPARE(TextEditorSettings::marginSettings().marginColumn, 100);
    QCOMPARE(TextEditorSettings::fontSettings().fontZoom(), 120);

    auto fontPage = hub.findChild<FontSettingsPage *>();
    auto highlighterPage = hub.findChild<HighlighterSettingsPage *>();
    QVERIFY(fontPage && highlighterPage);
    // Addresses are compared, not values: the getters hand out the objects held by the pages, so a
    // copy with equal contents would fail.
    QCOMPARE(&TextEditorSettings::fontSettings(), &fontPage->currentFontSettings());
    QCOMPARE(&TextEditorSettings::highlighterSettings(), &highlighterPage->highlighterSettings());

    QVERIFY(TextEditorSettings::codeStylePool());
    QVERIFY(TextEditorSettings::codeStylePool()->codeStyles().contains(
        TextEditorSettings::codeStyle()));
}

void tst_TextEditorSettings::pageSignalsForwarded()
{
    TextEditorSettings hub;
    auto behavior = hub.findChild<BehaviorSettingsPage *>();
    auto display = hub.findChild<DisplaySettingsPage *>();
    QVERIFY(behavior && display);

    // Each page signal drives the hub's signal of that name, in the same call.
    QStringList fired;
    connect(&hub, &TextEditorSettings::typingSettingsChanged, [&] { fired << "typing"; });
    connect(&hub, &TextEditorSettings::storageSettingsChanged, [&] { fired << "storage"; });
    connect(&hub, &TextEditorSettings::behaviorSettingsChanged, [&] { fired << "behavior"; });
    connect(&hub, &TextEditorSettings::extraEncodingSettingsChanged,
            [&] { fired << "extraEncoding"; });
    connect(&hub, &TextEditorSettings::marginSettingsChanged, [&] { fired << "margin"; });
    connect(&hub, &TextEditorSettings::displaySettingsChanged, [&] { fired << "display"; });

    // The lambdas append in the order of these emits. A signal wired to the wrong partner,
    // forwarded twice or forwarded through the event loop makes the list differ.
    emit behavior->typingSettingsChanged(TypingSettings());
    emit behavior->storageSettingsChanged(StorageSettings());
    emit behavior->behaviorSettingsChanged(BehaviorSettings());
    emit behavior->extraEncodingSettingsChanged(ExtraEncodingSettings());
    emit display->marginSettingsChanged(MarginSettings());
    emit display->displaySettingsChanged(DisplaySettings());
    QCOMPARE(fired, QStringList({"typing", "storage", "behavior", "extraEncoding", "margin",
                                 "display"}));
}

void tst_TextEditorSettings::fontZoom_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("zoom");

    QTest::newRow("in") << 100 << 10 << 110;
    // 15 - 10 gives 5, which is raised to the floor of 10. In the next row 30 - 50 gives -20 and
    // ends at 10 too.
    QTest::newRow("out-to-floor") << 15 << -10 << 10;
    QTest::newRow("past-floor") << 30 << -50 << 10;
    QTest::newRow("at-floor") << 10 << -10 << 10;
    // The stored zoom is outside input: near the largest int it does not wrap.
    QTest::newRow("in-near-largest") << INT_MAX - 5 << 10 << INT_MAX;
    // In the row above, INT_MAX - 5 + 10 would pass the largest int by 5 and is held at INT_MAX.
    // Here the zoom cannot grow at all, so this row takes the unchanged branch, as at-floor does.
    QTest::newRow("at-largest") << INT_MAX << 10 << INT_MAX;
}

void tst_TextEditorSettings::fontZoom()
{
    QFETCH(int, start);
    QFETCH(int, step);
    QFETCH(int, zoom);

    settings()->setValue("TextEditor/FontZoom", start);
    TextEditorSettings hub;
    // The hub already holds the start value. With the file emptied, a key found later must have
    // been written by the zoom request.
    settings()->clear();
    ZoomingWidget widget;
    connect(&widget, &ZoomingWidget::zoomRequested, &hub, &TextEditorSettings::fontZoomRequested);
    QList<int> changes;
    connect(&hub, &TextEditorSettings::fontSettingsChanged,
            [&changes](const FontSettings &fs) { changes << fs.fontZoom(); });

    emit widget.zoomRequested(step);
    QCOMPARE(TextEditorSettings::fontSettings().fontZoom(), zoom);
    // The new zoom is readable at once, but the change signal waits for the event loop, which the
    // next line runs.
    QCOMPARE(changes, QList<int>());
    QCoreApplication::processEvents();

    // A request that leaves the zoom as it was shows no indicator, writes no key and sends no
    // signal.
    if (zoom == start) {
        QCOMPARE(indicatorText(&widget), QString());
        QCOMPARE(settings()->allKeys(), QStringList());
        QCOMPARE(changes, QList<int>());
        return;
    }
    QCOMPARE(indicatorText(&widget), QString("Zoom: %1%").arg(zoom));
    // The small indicator, as zooming comes in quick steps.
    const int pixelSize = indicatorLabel(&widget)->font().pixelSize();
    ZoomingWidget reference;
    // The size of small text is taken from the indicator itself, so this test needs no pixel
    // number of its own.
    Utils::FadingIndicator::showText(&reference, "x", Utils::FadingIndicator::SmallText);
    QVERIFY(indicatorLabel(&reference));
    QCOMPARE(pixelSize, indicatorLabel(&reference)->font().pixelSize());
    QCOMPARE(settings()->value("TextEditor/FontZoom"), QVariant(zoom));
    QCOMPARE(changes, QList<int>({zoom}));
}

void tst_TextEditorSettings::zoomReset_data()
{
    QTest::addColumn<int>("start");

    QTest::newRow("at-100") << 100;
    QTest::newRow("from-130") << 130;
}

void tst_TextEditorSettings::zoomReset()
{
    QFETCH(int, start);

    settings()->setValue("TextEditor/FontZoom", start);
    TextEditorSettings hub;
    ZoomingWidget widget;
    connect(&widget, &ZoomingWidget::resetRequested, &hub, &TextEditorSettings::zoomResetRequested);
    int changes = 0;
    connect(&hub, &TextEditorSettings::fontSettingsChanged, [&changes] { ++changes; });

    emit widget.resetRequested();
    QCoreApplication::processEvents();
    // Unlike a zoom step without effect, a reset shows its text even when the zoom already stood
    // at 100.
    QCOMPARE(indicatorText(&widget), QString("Zoom: 100%"));
    QCOMPARE(TextEditorSettings::fontSettings().fontZoom(), 100);
    QCOMPARE(settings()->value("TextEditor/FontZoom"), QVariant(100));
    // The signal tells of a real change: 130 to 100 sends one, 100 to 100 sends none.
    QCOMPARE(changes, start == 100 ? 0 : 1);
}

// A request from something that is no widget zooms and shows no indicator.
void tst_TextEditorSettings::zoomFromNonWidget()
{
    TextEditorSettings hub;
    ZoomingObject sender;
    connect(&sender, &ZoomingObject::zoomRequested, &hub, &TextEditorSettings::fontZoomRequested);
    emit sender.zoomRequested(10);
    QCOMPARE(TextEditorSettings::fontSettings().fontZoom(), 110);
    // A direct call has no sender at all, which the hub must cope with as well as with a sender
    // that is no widget.
    hub.fontZoomRequested(10);
    QCOMPARE(TextEditorSettings::fontSettings().fontZoom(), 120);
    // The search covers the widgets of the whole application, so an indicator without a parent
    // would be found too.
    for (QWidget *widget : QApplication::allWidgets())
        QVERIFY(!widget->inherits("Utils::Internal::FadingIndicatorPrivate"));
}

void tst_TextEditorSettings::codeStyleRegistries()
{
    TextEditorSettings hub;
    ICodeStylePreferences *global = TextEditorSettings::codeStyle();
    QVERIFY(global);
    QCOMPARE(global->id(), QByteArray("Global"));
    // A language without its own style falls back to the global one, while the pool lookup below
    // has no fallback and gives null.
    QCOMPARE(TextEditorSettings::codeStyle("Test.Language"), global);
    QVERIFY(!TextEditorSettings::codeStylePool("Test.Language"));

    SimpleCodeStylePreferences style;
    TextEditorSettings::registerCodeStyle("Test.Language", &style);
    QCOMPARE(TextEditorSettings::codeStyle("Test.Language"), &style);
    // The global style serves as fallback but is not listed among the registered ones.
    QCOMPARE(TextEditorSettings::codeStyles().keys(), QList<Core::Id>({"Test.Language"}));
    TextEditorSettings::unregisterCodeStyle("Test.Language");
    // Unregistering an id that was not registered must do nothing.
    TextEditorSettings::unregisterCodeStyle("Test.Other");
    QCOMPARE(TextEditorSettings::codeStyle("Test.Language"), global);

    LanguageFactory factory;
    TextEditorSettings::registerCodeStyleFactory(&factory);
    QCOMPARE(TextEditorSettings::codeStyleFactory("Test.Language"), &factory);
    QCOMPARE(TextEditorSettings::codeStyleFactories().value("Test.Language"), &factory);
    CodeStylePool pool(nullptr);
    TextEditorSettings::registerCodeStylePool("Test.Language", &pool);
    QCOMPARE(TextEditorSettings::codeStylePool("Test.Language"), &pool);
    TextEditorSettings::unregisterCodeStyleFactory("Test.Language");
    QVERIFY(!TextEditorSettings::codeStyleFactory("Test.Language"));

    TextEditorSettings::registerMimeTypeForLanguageId("text/x-test", "Test.Language");
    QCOMPARE(TextEditorSettings::languageId("text/x-test"), Core::Id("Test.Language"));
    QVERIFY(!TextEditorSettings::languageId("text/x-other").isValid());
    // Names are kept as given and compared exactly.
    TextEditorSettings::registerMimeTypeForLanguageId("text/X-Mixed", "Test.Language");
    QCOMPARE(TextEditorSettings::languageId("text/X-Mixed"), Core::Id("Test.Language"));
    QVERIFY(!TextEditorSettings::languageId("text/x-mixed").isValid());
}

void tst_TextEditorSettings::completionSettings()
{
    settings()->setValue("CppTools/Completion/AutomaticProposalTimeout", 250);
    TextEditorSettings hub;
    QCOMPARE(TextEditorSettings::completionSettings().automaticProposalTimeoutInMs, 250);
    // The hub keeps the 250 in memory, so an empty file now shows whether a later call writes.
    settings()->clear();
    QList<CompletionSettings> changes;
    connect(&hub, &TextEditorSettings::completionSettingsChanged,
            [&changes](const CompletionSettings &cs) { changes << cs; });

    CompletionSettings value = TextEditorSettings::completionSettings();
    // Setting an equal value must neither write keys nor send the signal.
    TextEditorSettings::setCompletionSettings(value);
    QCOMPARE(settings()->allKeys(), QStringList());
    QVERIFY(changes.isEmpty());

    value.caseSensitivity = CompletionSettings::CaseSensitive;
    TextEditorSettings::setCompletionSettings(value);
    QCOMPARE(changes, QList<CompletionSettings>({value}));
    QCOMPARE(TextEditorSettings::completionSettings(), value);
    QCOMPARE(settings()->value("CppTools/Completion/CaseSensitivity"), QVariant(1));
    // The whole group is written, not just the changed field: the timeout was cleared from the
    // file above and comes back with its 250.
    QCOMPARE(settings()->value("CppTools/Completion/AutomaticProposalTimeout"), QVariant(250));
}

// The main function made here creates a QApplication, which the widgets need. The moc output is
// included below because the Q_OBJECT classes are declared in this source file.
QTEST_MAIN(tst_TextEditorSettings)

#include "tst_texteditorsettings.moc"
