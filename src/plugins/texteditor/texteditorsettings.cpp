/*
 * Holds the one settings hub of the text editor and answers static queries for it. The constructor
 * makes the option pages and forwards their change signals, so listeners connect to the hub and
 * need not know the pages. Most values live in the pages and are read through them; the completion
 * settings and the registries of code styles, pools, factories and MIME types live in a private
 * data object. That object exists exactly as long as the hub does, and each static function checks
 * for it: getters fall back to defaults, null or empty results, while registering without a hub
 * trips an assertion.
 */
#include "texteditorsettings.h"

#include "behaviorsettings.h"
#include "behaviorsettingspage.h"
#include "codestylepool.h"
#include "completionsettings.h"
#include "displaysettings.h"
#include "displaysettingspage.h"
#include "extraencodingsettings.h"
#include "fontsettings.h"
#include "fontsettingspage.h"
#include "icodestylepreferences.h"
#include "icodestylepreferencesfactory.h"
#include "marginsettings.h"
#include "storagesettings.h"
#include "typingsettings.h"
#include "generichighlighter/highlightersettings.h"
#include "generichighlighter/highlightersettingspage.h"
#include "snippets/snippetssettingspage.h"

#include <core/icore.h>

#include <extensionsystem/pluginmanager.h>

#include <utils/fadingindicator.h>
#include <utils/orbassert.h>

#include <QApplication>
#include <QPalette>

#include <limits>

using ExtensionSystem::PluginManager;

namespace TextEditor {
namespace Internal {

// Plain storage behind the static functions. It has no destructor of its own and holds raw
// pointers, so deleting it frees neither the pages nor the objects registered in the maps.
class TextEditorSettingsPrivate
{
public:
    FontSettingsPage *m_fontSettingsPage = nullptr;
    BehaviorSettingsPage *m_behaviorSettingsPage = nullptr;
    DisplaySettingsPage *m_displaySettingsPage = nullptr;
    HighlighterSettingsPage *m_highlighterSettingsPage = nullptr;
    SnippetsSettingsPage *m_snippetsSettingsPage = nullptr;

    // Three maps with the same key, filled independently: a language may have a factory but no
    // code style or pool, so a lookup in one says nothing about the others.
    QMap<Core::Id, ICodeStylePreferencesFactory *> m_languageToFactory;
    QMap<Core::Id, ICodeStylePreferences *> m_languageToCodeStyle;
    QMap<Core::Id, CodeStylePool *> m_languageToCodeStylePool;
    QMap<QString, Core::Id> m_mimeTypeToLanguage;

    // Unlike the other settings, this value has no page behind it here. It is loaded in the
    // constructor and changed through setCompletionSettings().
    CompletionSettings m_completionSettings;
};

} // namespace Internal

using Internal::TextEditorSettingsPrivate;

// Set and cleared together with d. The static functions test d, while the instance is needed to
// emit signals and to tell the active hub from a second one.
static TextEditorSettings *m_instance = nullptr;
// The instance's data; none while no hub exists.
static TextEditorSettingsPrivate *d = nullptr;
// Used for loading as well as saving. Changing it would make completion settings that users have
// already stored unreachable.
static const char completionSettingsPrefix[] = "CppTools/";

// Only the first hub becomes active. A second one made while it lives stops at the assertion,
// before it touches m_instance or d, so the first keeps its pages and registrations.
TextEditorSettings::TextEditorSettings(QObject *parent)
    : QObject(parent)
{
    ORB_ASSERT(!m_instance, return);
    m_instance = this;

    // From here on the static getters go to the pages instead of the defaults, but each page
    // pointer stays null until its assignment below. Code that runs while a page is being
    // constructed must therefore not ask for settings of a page that is not made yet.
    d = new TextEditorSettingsPrivate;

    d->m_fontSettingsPage = new FontSettingsPage(initialFormats(), "A.FontSettings", this);
    PluginManager::addObject(d->m_fontSettingsPage);

    BehaviorPageParameters behaviorSettingsPageParameters;
    behaviorSettingsPageParameters.id = "B.BehaviourSettings";
    behaviorSettingsPageParameters.displayName = tr("Behavior");
    behaviorSettingsPageParameters.settingsPrefix = QLatin1String("text");
    d->m_behaviorSettingsPage = new BehaviorSettingsPage(behaviorSettingsPageParameters, this);
    PluginManager::addObject(d->m_behaviorSettingsPage);

    DisplayPageParameters displaySettingsPageParameters;
    displaySettingsPageParameters.id = "D.DisplaySettings";
    displaySettingsPageParameters.displayName = tr("Display");
    displaySettingsPageParameters.settingsPrefix = QLatin1String("text");
    d->m_displaySettingsPage = new DisplaySettingsPage(displaySettingsPageParameters, this);
    PluginManager::addObject(d->m_displaySettingsPage);

    d->m_highlighterSettingsPage = new HighlighterSettingsPage("E.HighlighterSettings", this);
    PluginManager::addObject(d->m_highlighterSettingsPage);

    d->m_snippetsSettingsPage = new Internal::SnippetsSettingsPage("F.SnippetsSettings", this);
    PluginManager::addObject(d->m_snippetsSettingsPage);

    // Signals are connected to signals, so the hub passes each change on without a slot of its
    // own. The completion settings are absent because setCompletionSettings() emits their signal
    // directly.
    connect(d->m_fontSettingsPage, &FontSettingsPage::changed,
            this, &TextEditorSettings::fontSettingsChanged);
    connect(d->m_behaviorSettingsPage, &BehaviorSettingsPage::typingSettingsChanged,
            this, &TextEditorSettings::typingSettingsChanged);
    connect(d->m_behaviorSettingsPage, &BehaviorSettingsPage::storageSettingsChanged,
            this, &TextEditorSettings::storageSettingsChanged);
    connect(d->m_behaviorSettingsPage, &BehaviorSettingsPage::behaviorSettingsChanged,
            this, &TextEditorSettings::behaviorSettingsChanged);
    connect(d->m_behaviorSettingsPage, &BehaviorSettingsPage::extraEncodingSettingsChanged,
            this, &TextEditorSettings::extraEncodingSettingsChanged);
    connect(d->m_displaySettingsPage, &DisplaySettingsPage::marginSettingsChanged,
            this, &TextEditorSettings::marginSettingsChanged);
    connect(d->m_displaySettingsPage, &DisplaySettingsPage::displaySettingsChanged,
            this, &TextEditorSettings::displaySettingsChanged);

    // The value is filled in place and no signal is emitted, so whoever needs the initial settings
    // has to read them. Without a settings object the defaults stay.
    if (QSettings *s = Core::ICore::settings())
        d->m_completionSettings.fromSettings(QLatin1String(completionSettingsPrefix), s);
}

TextEditorSettings::~TextEditorSettings()
{
    // A second hub that the constructor turned away also ends up here. Without this test it would
    // delete the data of the active one.
    if (m_instance != this)
        return;

    // The pages are unregistered while d is still valid, since d holds the only pointers to them
    // in this class.
    PluginManager::removeObject(d->m_fontSettingsPage);
    PluginManager::removeObject(d->m_behaviorSettingsPage);
    PluginManager::removeObject(d->m_displaySettingsPage);
    PluginManager::removeObject(d->m_highlighterSettingsPage);
    PluginManager::removeObject(d->m_snippetsSettingsPage);

    // With d reset, calls that arrive later during shutdown get the default values again instead
    // of reading freed memory. Clearing m_instance also lets a new hub be made afterwards, as a
    // series of tests may do.
    delete d;
    d = nullptr;
    m_instance = nullptr;
}

// Null before the hub is made and after it is destroyed, so callers that connect to its signals
// must make sure it exists.
TextEditorSettings *TextEditorSettings::instance()
{
    return m_instance;
}

// Highlighters and documents made before the hub (and tests without one) get
// the defaults.
template <typename Value>
static const Value &defaultValue()
{
    // One object for each Value type, made on the first call. Being static, it lets the getters
    // return a reference that outlives the call.
    static const Value value;
    return value;
}

// Returns a reference to the very object that the zoom functions change in place, so a caller that
// keeps the reference sees later zoom steps. Copy the settings to compare old with new. A
// reference obtained without a hub refers to the default object and does not switch over when a
// hub is made.
const FontSettings &TextEditorSettings::fontSettings()
{
    if (d)
        return d->m_fontSettingsPage->currentFontSettings();
    return defaultValue<FontSettings>();
}

// The typing, storage, behavior and encoding settings all come from the behavior page, but each
// has its own change signal, so a listener has to connect to the one it needs.
const TypingSettings &TextEditorSettings::typingSettings()
{
    if (d)
        return d->m_behaviorSettingsPage->typingSettings();
    return defaultValue<TypingSettings>();
}

const StorageSettings &TextEditorSettings::storageSettings()
{
    if (d)
        return d->m_behaviorSettingsPage->storageSettings();
    return defaultValue<StorageSettings>();
}

const BehaviorSettings &TextEditorSettings::behaviorSettings()
{
    if (d)
        return d->m_behaviorSettingsPage->behaviorSettings();
    return defaultValue<BehaviorSettings>();
}

// Margin and display settings share one page, yet their changes are signalled separately.
const MarginSettings &TextEditorSettings::marginSettings()
{
    if (d)
        return d->m_displaySettingsPage->currentMarginSettings();
    return defaultValue<MarginSettings>();
}

const DisplaySettings &TextEditorSettings::displaySettings()
{
    if (d)
        return d->m_displaySettingsPage->currentDisplaySettings();
    return defaultValue<DisplaySettings>();
}

// The reference points into d and is valid only until the hub is destroyed.
const CompletionSettings &TextEditorSettings::completionSettings()
{
    if (d)
        return d->m_completionSettings;
    return defaultValue<CompletionSettings>();
}

// Without a hub the value is read once from the user settings, so that the
// definition manager finds the configured folders on its own as well.
const HighlighterSettings &TextEditorSettings::highlighterSettings()
{
    if (d)
        return d->m_highlighterSettingsPage->highlighterSettings();
    // The initializer runs on the first call without a hub, and its result is kept for the rest of
    // the run. If ICore has no settings object at that moment, the defaults remain, even if one
    // appears later.
    static const HighlighterSettings settings = [] {
        HighlighterSettings value;
        if (QSettings *s = Core::ICore::settings())
            value.fromSettings(QLatin1String("Text"), s);
        return value;
    }();
    return settings;
}

const ExtraEncodingSettings &TextEditorSettings::extraEncodingSettings()
{
    if (d)
        return d->m_behaviorSettingsPage->extraEncodingSettings();
    return defaultValue<ExtraEncodingSettings>();
}

// The order matters: the new value is stored before the signal goes out, so a listener that calls
// completionSettings() already gets it. Equal settings return early, with neither a write nor a
// signal. If there is no settings object, the change still takes effect for this run.
void TextEditorSettings::setCompletionSettings(const CompletionSettings &settings)
{
    ORB_ASSERT(d, return);
    if (settings == d->m_completionSettings)
        return;

    d->m_completionSettings = settings;
    if (QSettings *s = Core::ICore::settings())
        settings.toSettings(QLatin1String(completionSettingsPrefix), s);
    // A static function has no this, so the signal is emitted on behalf of the active hub.
    emit m_instance->completionSettingsChanged(d->m_completionSettings);
}

// Null for a language without a factory as well as without a hub, so callers have to test the
// result.
ICodeStylePreferencesFactory *TextEditorSettings::codeStyleFactory(Core::Id languageId)
{
    return d ? d->m_languageToFactory.value(languageId) : nullptr;
}

// The map is returned by value: factories registered or removed later do not show up in it, and
// changing it does not affect the registry. The pointers in it are still the shared ones.
QMap<Core::Id, ICodeStylePreferencesFactory *> TextEditorSettings::codeStyleFactories()
{
    return d ? d->m_languageToFactory : QMap<Core::Id, ICodeStylePreferencesFactory *>();
}

// The key is the factory's own language id. A second factory for the same language takes the place
// of the first, which is not deleted.
void TextEditorSettings::registerCodeStyleFactory(ICodeStylePreferencesFactory *factory)
{
    ORB_ASSERT(d && factory, return);
    d->m_languageToFactory.insert(factory->languageId(), factory);
}

// Only drops the entry and leaves the factory to its owner. Unknown ids and a hub that is already
// gone are accepted, so a language may clean up after the hub was destroyed.
void TextEditorSettings::unregisterCodeStyleFactory(Core::Id languageId)
{
    if (d)
        d->m_languageToFactory.remove(languageId);
}

// The general pool, kept by the behavior page and not by the map that the overload with a language
// id searches.
CodeStylePool *TextEditorSettings::codeStylePool()
{
    return d ? d->m_behaviorSettingsPage->codeStylePool() : nullptr;
}

// Unlike codeStyle(languageId), this does not fall back to the general pool: a language that
// registered none gets null.
CodeStylePool *TextEditorSettings::codeStylePool(Core::Id languageId)
{
    return d ? d->m_languageToCodeStylePool.value(languageId) : nullptr;
}

// Registering again for the same id replaces the pointer. The owner must unregister the pool
// before deleting it, or the map keeps a dangling pointer.
void TextEditorSettings::registerCodeStylePool(Core::Id languageId, CodeStylePool *pool)
{
    ORB_ASSERT(d, return);
    d->m_languageToCodeStylePool.insert(languageId, pool);
}

void TextEditorSettings::unregisterCodeStylePool(Core::Id languageId)
{
    if (d)
        d->m_languageToCodeStylePool.remove(languageId);
}

// The general code style, used by languages that have registered none of their own.
ICodeStylePreferences *TextEditorSettings::codeStyle()
{
    return d ? d->m_behaviorSettingsPage->codeStyle() : nullptr;
}

// A language with its own entry gets that one and any other id gets the general style, so with a
// hub the lookup itself does not fail for unknown languages. An entry registered as null counts as
// found and is returned as null.
ICodeStylePreferences *TextEditorSettings::codeStyle(Core::Id languageId)
{
    if (!d)
        return nullptr;
    return d->m_languageToCodeStyle.value(languageId, codeStyle());
}

// Contains registered languages only; the general style that codeStyle(languageId) falls back to
// is not part of it.
QMap<Core::Id, ICodeStylePreferences *> TextEditorSettings::codeStyles()
{
    return d ? d->m_languageToCodeStyle : QMap<Core::Id, ICodeStylePreferences *>();
}

// Stores the bare pointer. The preferences must stay alive until unregisterCodeStyle() is called
// for the same id or the hub is gone.
void TextEditorSettings::registerCodeStyle(Core::Id languageId, ICodeStylePreferences *prefs)
{
    ORB_ASSERT(d, return);
    d->m_languageToCodeStyle.insert(languageId, prefs);
}

// Afterwards codeStyle(languageId) answers with the general style for this language again, but
// pointers handed out earlier are not changed.
void TextEditorSettings::unregisterCodeStyle(Core::Id languageId)
{
    if (d)
        d->m_languageToCodeStyle.remove(languageId);
}

// Several MIME types may lead to one language, while each type has one language and a later
// registration wins. The entries stay until the hub is destroyed.
void TextEditorSettings::registerMimeTypeForLanguageId(const char *mimeType, Core::Id languageId)
{
    ORB_ASSERT(d, return);
    d->m_mimeTypeToLanguage.insert(QString::fromLatin1(mimeType), languageId);
}

// The name has to match a registered one exactly; parent MIME types are not tried. An unknown type
// gives a default-constructed id.
Core::Id TextEditorSettings::languageId(const QString &mimeType)
{
    return d ? d->m_mimeTypeToLanguage.value(mimeType) : Core::Id();
}

// The argument is a step, not the new zoom: 100 with a step of 10 becomes 110, and 15 with a step
// of -10 would be 5 but is held at 10. The sum is formed in 64 bits because a stored zoom near the
// largest int plus a step would overflow an int.
void TextEditorSettings::fontZoomRequested(int zoom)
{
    ORB_ASSERT(this == m_instance, return);
    FontSettings &fs = d->m_fontSettingsPage->currentFontSettings();
    // Wide arithmetic: the stored zoom comes from the settings file.
    const int newZoom = int(qBound<qint64>(10, qint64(fs.fontZoom()) + zoom,
                                           std::numeric_limits<int>::max()));
    // At the lower limit a further step down changes nothing, so it is neither stored nor shown.
    if (newZoom == fs.fontZoom())
        return;
    // fs refers to the page's own object, so the new zoom is in place before storeIfChanged()
    // looks at it.
    fs.setFontZoom(newZoom);
    showZoomIndicator(newZoom);
    d->m_fontSettingsPage->storeIfChanged();
}

// Shows the indicator even when the zoom is 100 already, so the request gets a visible answer;
// fontZoomRequested() stays silent when nothing changes.
void TextEditorSettings::zoomResetRequested()
{
    ORB_ASSERT(this == m_instance, return);
    d->m_fontSettingsPage->currentFontSettings().setFontZoom(100);
    showZoomIndicator(100);
    d->m_fontSettingsPage->storeIfChanged();
}

// sender() names the emitting object only while a slot is running through a direct connection, so
// this has to be called from within the slots. After a plain function call, or with a sender that
// is not a widget, the zoom still changes but no indicator appears.
void TextEditorSettings::showZoomIndicator(int zoom)
{
    if (auto widget = qobject_cast<QWidget *>(sender())) {
        // For 110 the text reads "Zoom: 110%". The last percent sign has no digit after it, so
        // arg() leaves it alone.
        Utils::FadingIndicator::showText(widget, tr("Zoom: %1%").arg(zoom),
                                         Utils::FadingIndicator::SmallText);
    }
}

// Builds the list that the constructor hands to the font page. The arguments after the description
// select the constructor: a colour, an underline style, a whole Format or the flags for the
// controls to offer. Entries without them are left to the defaults of FormatDescription.
FormatDescriptions TextEditorSettings::initialFormats()
{
    using FD = FormatDescription;

    FormatDescriptions formats;
    // Only a size hint that avoids regrowing the list; it adds no entries, so a style left out
    // below is simply absent.
    formats.reserve(C_LAST_STYLE_SENTINEL);

    formats.emplace_back(C_TEXT, tr("Text"),
                         tr("Generic text.\nApplied to text, if no other rules matching."));
    formats.emplace_back(C_LINK, tr("Link"), tr("Links that follow symbol under cursor."),
                         QColor(Qt::blue));
    // The colour is taken from the application palette when the list is built, so a QApplication
    // must exist, and a later palette change does not alter this entry.
    formats.emplace_back(C_SELECTION, tr("Selection"), tr("Selected text."),
                         QApplication::palette().color(QPalette::HighlightedText));
    formats.emplace_back(C_LINE_NUMBER, tr("Line Number"),
                         tr("Line numbers located on the left side of the editor."),
                         FD::AllControlsExceptUnderline);
    formats.emplace_back(C_SEARCH_RESULT, tr("Search Result"),
                         tr("Highlighted search results inside the editor."),
                         FD::ShowBackgroundControl);
    formats.emplace_back(C_SEARCH_SCOPE, tr("Search Scope"),
                         tr("Section where the pattern is searched in."),
                         FD::ShowBackgroundControl);
    formats.emplace_back(C_PARENTHESES, tr("Parentheses"),
                         tr("Displayed when matching parentheses, square brackets "
                            "or curly brackets are found."));
    formats.emplace_back(C_PARENTHESES_MISMATCH, tr("Mismatched Parentheses"),
                         tr("Displayed when mismatched parentheses, "
                            "square brackets, or curly brackets are found."));
    formats.emplace_back(C_CURRENT_LINE, tr("Current Line"),
                         tr("Line where the cursor is placed in."), FD::ShowBackgroundControl);

    // Made as a variable because bold is set on its format afterwards. That has to happen before
    // push_back(), which copies the object; a later change would not reach the list.
    FormatDescription currentLineNumber(C_CURRENT_LINE_NUMBER, tr("Current Line Number"),
                                        tr("Line number located on the left side of the "
                                           "editor where the cursor is placed in."),
                                        QColor(Qt::darkGray), FD::AllControlsExceptUnderline);
    currentLineNumber.format().setBold(true);
    formats.push_back(currentLineNumber);

    formats.emplace_back(C_OCCURRENCES, tr("Occurrences"),
                         tr("Occurrences of the symbol under the cursor.\n"
                            "(Only the background will be applied.)"),
                         FD::ShowBackgroundControl);
    formats.emplace_back(C_OCCURRENCES_UNUSED, tr("Unused Occurrence"),
                         tr("Occurrences of unused variables."), QColor(Qt::darkYellow),
                         QTextCharFormat::SingleUnderline);
    formats.emplace_back(C_OCCURRENCES_RENAME, tr("Renaming Occurrence"),
                         tr("Occurrences of a symbol that will be renamed."),
                         FD::ShowBackgroundControl);

    // Colours of the code itself.
    formats.emplace_back(C_NUMBER, tr("Number"), tr("Number literal."), QColor(Qt::darkBlue));
    formats.emplace_back(C_STRING, tr("String"), tr("Character and string literals."),
                         QColor(Qt::darkGreen));
    formats.emplace_back(C_PRIMITIVE_TYPE, tr("Primitive Type"),
                         tr("Name of a primitive data type."), QColor(Qt::darkYellow));
    formats.emplace_back(C_TYPE, tr("Type"), tr("Name of a type."), QColor(Qt::darkMagenta));
    formats.emplace_back(C_LOCAL, tr("Local"), tr("Local variables."));
    formats.emplace_back(C_FIELD, tr("Field"), tr("Class' data members."), QColor(Qt::darkRed));
    formats.emplace_back(C_ENUMERATION, tr("Enumeration"), tr("Applied to enumeration items."),
                         QColor(Qt::darkMagenta));
    formats.emplace_back(C_FUNCTION, tr("Function"), tr("Name of a function."), Format());

    // Made separately for the same reason, here to set italics before the copy.
    FormatDescription virtualMethod(C_VIRTUAL_METHOD, tr("Virtual Function"),
                                    tr("Name of function declared as virtual."));
    virtualMethod.format().setItalic(true);
    formats.push_back(virtualMethod);

    formats.emplace_back(C_KEYWORD, tr("Keyword"),
                         tr("Reserved keywords of the programming language except "
                            "keywords denoting primitive types."),
                         QColor(Qt::darkYellow));
    formats.emplace_back(C_OPERATOR, tr("Operator"),
                         tr("Operators (for example operator++ or operator-=)."));
    formats.emplace_back(C_PREPROCESSOR, tr("Preprocessor"), tr("Preprocessor directives."),
                         QColor(Qt::darkBlue));
    formats.emplace_back(C_LABEL, tr("Label"), tr("Labels for goto statements."),
                         QColor(Qt::darkRed));
    formats.emplace_back(C_COMMENT, tr("Comment"),
                         tr("All style of comments except Doxygen comments."),
                         QColor(Qt::darkGreen));
    formats.emplace_back(C_DOXYGEN_COMMENT, tr("Doxygen Comment"), tr("Doxygen comments."),
                         QColor(Qt::darkBlue));
    formats.emplace_back(C_DOXYGEN_TAG, tr("Doxygen Tag"), tr("Doxygen tags."),
                         QColor(Qt::blue));
    formats.emplace_back(C_VISUAL_WHITESPACE, tr("Visual Whitespace"),
                         tr("Whitespace.\nWill not be applied to whitespace "
                            "in comments and strings."),
                         QColor(Qt::lightGray));
    formats.emplace_back(C_DISABLED_CODE, tr("Disabled Code"),
                         tr("Code disabled by preprocessor directives."));

    // Diff and version control views.
    formats.emplace_back(C_ADDED_LINE, tr("Added Line"),
                         tr("Applied to added lines in differences (in diff editor)."),
                         QColor(0, 170, 0));
    formats.emplace_back(C_REMOVED_LINE, tr("Removed Line"),
                         tr("Applied to removed lines in differences (in diff editor)."),
                         QColor(Qt::red));
    formats.emplace_back(C_DIFF_FILE, tr("Diff File"),
                         tr("Compared files (in diff editor)."), QColor(Qt::darkBlue));
    formats.emplace_back(C_DIFF_LOCATION, tr("Diff Location"),
                         tr("Location in the files where the difference is (in diff editor)."),
                         QColor(Qt::blue));
    // A default-constructed QColor is invalid in Qt, which stands for no colour, so just the first
    // colour is set.
    formats.emplace_back(C_LOG_CHANGE_LINE, tr("Log Change Line"),
                         tr("Applied to lines describing changes in VCS log."),
                         Format(QColor(192, 0, 0), QColor()));

    // Diagnostics are underlines only.
    formats.emplace_back(C_ERROR, tr("Error"), tr("Underline color of error diagnostics."),
                         QColor(255, 0, 0), QTextCharFormat::SingleUnderline,
                         FD::ShowUnderlineControl);
    // Has the colour of the error itself and differs only in the dotted line, which keeps the two
    // apart in the text. The warning pair below follows the same pattern.
    formats.emplace_back(C_ERROR_CONTEXT, tr("Error Context"),
                         tr("Underline color of the contexts of error diagnostics."),
                         QColor(255, 0, 0), QTextCharFormat::DotLine, FD::ShowUnderlineControl);
    formats.emplace_back(C_WARNING, tr("Warning"), tr("Underline color of warning diagnostics."),
                         QColor(255, 190, 0), QTextCharFormat::SingleUnderline,
                         FD::ShowUnderlineControl);
    formats.emplace_back(C_WARNING_CONTEXT, tr("Warning Context"),
                         tr("Underline color of the contexts of warning diagnostics."),
                         QColor(255, 190, 0), QTextCharFormat::DotLine,
                         FD::ShowUnderlineControl);

    return formats;
}

} // namespace TextEditor
