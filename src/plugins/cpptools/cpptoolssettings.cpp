#include "cpptoolssettings.h"

#include "commentssettings.h"
#include "completionsettingspage.h"
#include "cppcodestylepreferences.h"
#include "cppcodestylepreferencesfactory.h"

#include <core/icore.h>
#include <extensionsystem/pluginmanager.h>
#include <texteditor/codestylepool.h>
#include <texteditor/settingsutils.h>
#include <texteditor/tabsettings.h>
#include <texteditor/texteditorsettings.h>
#include <utils/orbassert.h>

#include <QSettings>

namespace CppTools {

static const char kCppLanguageId[] = "Cpp";
static const char kCppToolsCategory[] = "CppTools";
static const char kCodeStyleGroup[] = "CppCodeStyleSettings";
static const char kTabPreferencesGroup[] = "CppTabPreferences";
static const char kLegacyTransformedKey[] = "CppCodeStyleSettings/LegacyTransformed";
static const char kCurrentFallbackKey[] = "CppTabPreferences/CurrentFallback";
static const char kSortedMethodOverviewKey[] = "CppTools/SortedMethodOverview";

namespace Internal {

class CppToolsSettingsPrivate
{
public:
    CommentsSettings m_commentsSettings;
    CppCodeStylePreferences *m_globalCodeStyle = nullptr;
    CompletionSettingsPage *m_completionSettingsPage = nullptr;
};

} // namespace Internal

static CppToolsSettings *m_instance = nullptr;

static QSettings *settingsStore()
{
    return Core::ICore::settings();
}

// Settings of versions that knew neither the pool nor "LegacyTransformed"
// become one custom style that the global style then delegates to.
static void migrateLegacySettings(QSettings *s, TextEditor::CodeStylePool *pool,
                                  CppCodeStylePreferences *globalCodeStyle)
{
    if (s->value(QLatin1String(kLegacyTransformedKey), false).toBool())
        return;

    const QStringList groups = s->childGroups();
    if (groups.contains(QLatin1String("textTabPreferences"))
            || groups.contains(QLatin1String(kTabPreferencesGroup))
            || groups.contains(QLatin1String(kCodeStyleGroup))) {
        CppCodeStyleSettings legacyCodeStyleSettings;
        if (groups.contains(QLatin1String(kCodeStyleGroup))) {
            TextEditor::Internal::fromSettings(QLatin1String(kCodeStyleGroup), QString(), s,
                                               &legacyCodeStyleSettings);
        }

        TextEditor::TabSettings legacyTabSettings;
        if (s->value(QLatin1String(kCurrentFallbackKey)).toString()
                == QLatin1String("CppGlobal")) {
            TextEditor::Internal::fromSettings(QLatin1String(kTabPreferencesGroup), QString(), s,
                                               &legacyTabSettings);
        } else if (TextEditor::ICodeStylePreferences *global
                   = TextEditor::TextEditorSettings::codeStyle()) {
            legacyTabSettings = global->currentTabSettings();
        }

        TextEditor::ICodeStylePreferences *legacy = pool->createCodeStyle(
                    "legacy", legacyTabSettings, QVariant::fromValue(legacyCodeStyleSettings),
                    CppToolsSettings::tr("Old Orbelin"));
        if (legacy)
            globalCodeStyle->setCurrentDelegate(legacy);
        globalCodeStyle->toSettings(QLatin1String(kCppLanguageId), s);
    }

    s->setValue(QLatin1String(kLegacyTransformedKey), true);
}

CppToolsSettings::CppToolsSettings(QObject *parent)
    : QObject(parent)
    , d(new Internal::CppToolsSettingsPrivate)
{
    ORB_ASSERT(!m_instance, return);
    m_instance = this;

    qRegisterMetaType<CppCodeStyleSettings>("CppTools::CppCodeStyleSettings");

    const Core::Id languageId(kCppLanguageId);
    QSettings *s = settingsStore();

    if (s)
        d->m_commentsSettings.fromSettings(QLatin1String(kCppToolsCategory), s);

    d->m_completionSettingsPage = new Internal::CompletionSettingsPage(this);
    ExtensionSystem::PluginManager::addObject(d->m_completionSettingsPage);

    auto factory = new CppCodeStylePreferencesFactory;
    TextEditor::TextEditorSettings::registerCodeStyleFactory(factory);

    auto pool = new TextEditor::CodeStylePool(factory, this);
    TextEditor::TextEditorSettings::registerCodeStylePool(languageId, pool);

    d->m_globalCodeStyle = new CppCodeStylePreferences(this);
    d->m_globalCodeStyle->setPool(pool);
    d->m_globalCodeStyle->setDisplayName(tr("Global", "Settings"));
    d->m_globalCodeStyle->setId("CppGlobal");
    pool->addCodeStyle(d->m_globalCodeStyle);
    TextEditor::TextEditorSettings::registerCodeStyle(languageId, d->m_globalCodeStyle);

    auto qtCodeStyle = new CppCodeStylePreferences;
    qtCodeStyle->setId("qt");
    qtCodeStyle->setDisplayName(tr("Qt"));
    qtCodeStyle->setReadOnly(true);
    TextEditor::TabSettings qtTabSettings;
    qtTabSettings.tabPolicy = TextEditor::TabSettings::SpacesOnly;
    qtTabSettings.setTabSize(4);
    qtTabSettings.setIndentSize(4);
    qtTabSettings.continuationAlignBehavior = TextEditor::TabSettings::AlignWithRegularIndent;
    qtCodeStyle->setTabSettings(qtTabSettings);
    pool->addCodeStyle(qtCodeStyle);

    auto gnuCodeStyle = new CppCodeStylePreferences;
    gnuCodeStyle->setId("gnu");
    gnuCodeStyle->setDisplayName(tr("GNU"));
    gnuCodeStyle->setReadOnly(true);
    TextEditor::TabSettings gnuTabSettings;
    gnuTabSettings.tabPolicy = TextEditor::TabSettings::Mixed;
    gnuTabSettings.setTabSize(8);
    gnuTabSettings.setIndentSize(2);
    gnuTabSettings.continuationAlignBehavior = TextEditor::TabSettings::AlignWithRegularIndent;
    gnuCodeStyle->setTabSettings(gnuTabSettings);
    CppCodeStyleSettings gnuCodeStyleSettings;
    gnuCodeStyleSettings.indentNamespaceBody = true;
    gnuCodeStyleSettings.indentBlockBraces = true;
    gnuCodeStyleSettings.indentSwitchLabels = true;
    gnuCodeStyleSettings.indentBlocksRelativeToSwitchLabels = true;
    gnuCodeStyle->setCodeStyleSettings(gnuCodeStyleSettings);
    pool->addCodeStyle(gnuCodeStyle);

    d->m_globalCodeStyle->setCurrentDelegate(qtCodeStyle);

    pool->loadCustomCodeStyles();

    if (s) {
        d->m_globalCodeStyle->fromSettings(QLatin1String(kCppLanguageId), s);
        migrateLegacySettings(s, pool, d->m_globalCodeStyle);
    }

    for (const char *mimeType : {"text/x-csrc", "text/x-chdr", "text/x-c++src", "text/x-c++hdr"})
        TextEditor::TextEditorSettings::registerMimeTypeForLanguageId(mimeType, languageId);
}

CppToolsSettings::~CppToolsSettings()
{
    if (m_instance == this) {
        ExtensionSystem::PluginManager::removeObject(d->m_completionSettingsPage);

        const Core::Id languageId(kCppLanguageId);
        TextEditor::TextEditorSettings::unregisterCodeStyle(languageId);
        TextEditor::TextEditorSettings::unregisterCodeStylePool(languageId);
        TextEditor::TextEditorSettings::unregisterCodeStyleFactory(languageId);
        m_instance = nullptr;
    }
    delete d;
}

CppToolsSettings *CppToolsSettings::instance()
{
    return m_instance;
}

CppCodeStylePreferences *CppToolsSettings::cppCodeStyle() const
{
    return d->m_globalCodeStyle;
}

const CommentsSettings &CppToolsSettings::commentsSettings() const
{
    return d->m_commentsSettings;
}

void CppToolsSettings::setCommentsSettings(const CommentsSettings &commentsSettings)
{
    if (d->m_commentsSettings == commentsSettings)
        return;

    d->m_commentsSettings = commentsSettings;
    if (QSettings *s = settingsStore())
        d->m_commentsSettings.toSettings(QLatin1String(kCppToolsCategory), s);
}

bool CppToolsSettings::sortedEditorDocumentOutline() const
{
    QSettings *s = settingsStore();
    return s ? s->value(QLatin1String(kSortedMethodOverviewKey), true).toBool() : true;
}

void CppToolsSettings::setSortedEditorDocumentOutline(bool sorted)
{
    if (QSettings *s = settingsStore())
        s->setValue(QLatin1String(kSortedMethodOverviewKey), sorted);
    emit editorDocumentOutlineSortingChanged(sorted);
}

} // namespace CppTools
