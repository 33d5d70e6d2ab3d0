/*
 * Keeps one project's editor settings and makes text editors follow either them or the global
 * ones. configureEditor() takes an editor in; switchSettings() hands a widget the values of the
 * chosen side, and rewire() connects it to that side's signals for later changes. toMap() and
 * fromMap() save and restore the settings, and fromMap() ends in setUseGlobalSettings() to bring
 * open editors up to date. Code styles and the text codec travel apart from this:
 * configureEditor() sets them on the editor directly.
 */
#include "editorconfiguration.h"

#include "project.h"
#include "sessionmanager.h"

#include <core/editormanager/documentmodel.h>
#include <core/editormanager/editormanager.h>
#include <core/editormanager/ieditor.h>

#include <texteditor/basetexteditor.h>
#include <texteditor/behaviorsettings.h>
#include <texteditor/extraencodingsettings.h>
#include <texteditor/icodestylepreferences.h>
#include <texteditor/icodestylepreferencesfactory.h>
#include <texteditor/marginsettings.h>
#include <texteditor/simplecodestylepreferences.h>
#include <texteditor/storagesettings.h>
#include <texteditor/tabsettings.h>
#include <texteditor/textdocument.h>
#include <texteditor/texteditorsettings.h>
#include <texteditor/texteditorwidget.h>
#include <texteditor/typingsettings.h>

#include <QDebug>
#include <QTextCodec>

using namespace TextEditor;

namespace ProjectExplorer {

namespace {
const char kPrefix[] = "EditorConfiguration.";
const char kUseGlobalKey[] = "EditorConfiguration.UseGlobal";
const char kCodecKey[] = "EditorConfiguration.Codec";
// Followed by a running number, as in EditorConfiguration.CodeStyle.0. The Count key shares this
// prefix, which codeStyleEntriesEnd() has to allow for.
const char kCodeStylePrefix[] = "EditorConfiguration.CodeStyle.";
const char kCodeStyleCountKey[] = "EditorConfiguration.CodeStyle.Count";
} // namespace

namespace Internal {

// Starts from copies of the global settings, which do not follow later global changes.
// marginSettings is not among them and holds its own defaults until it is set, cloned or restored.
class EditorConfigurationPrivate
{
public:
    EditorConfigurationPrivate()
        : typingSettings(TextEditorSettings::typingSettings())
        , storageSettings(TextEditorSettings::storageSettings())
        , behaviorSettings(TextEditorSettings::behaviorSettings())
        , extraEncodingSettings(TextEditorSettings::extraEncodingSettings())
        , textCodec(Core::EditorManager::defaultTextCodec())
    {
    }

    bool useGlobal = true;
    // Created with the EditorConfiguration as parent, unlike the styles in languageCodeStyles,
    // which its destructor deletes.
    ICodeStylePreferences *defaultCodeStyle = nullptr;
    TypingSettings typingSettings;
    StorageSettings storageSettings;
    BehaviorSettings behaviorSettings;
    ExtraEncodingSettings extraEncodingSettings;
    MarginSettings marginSettings;
    // Must not be null, as toMap() asks it for its name.
    QTextCodec *textCodec;
    QMap<Core::Id, ICodeStylePreferences *> languageCodeStyles;
    QList<BaseTextEditor *> editors;
};

} // namespace Internal

EditorConfiguration::EditorConfiguration()
    : d(new Internal::EditorConfigurationPrivate)
{
    const QMap<Core::Id, ICodeStylePreferences *> languageCodeStyles
            = TextEditorSettings::codeStyles();
    // Gives the project a style object of its own per language, with the global style as its first
    // delegate. Languages without a factory get none and fall back to defaultCodeStyle in
    // codeStyle(languageId).
    for (auto it = languageCodeStyles.cbegin(); it != languageCodeStyles.cend(); ++it) {
        const Core::Id languageId = it.key();
        ICodeStylePreferencesFactory *factory = TextEditorSettings::codeStyleFactory(languageId);
        if (!factory)
            continue;
        ICodeStylePreferences *preferences = factory->createCodeStyle();
        preferences->setPool(TextEditorSettings::codeStylePool(languageId));
        preferences->setId(languageId.name() + "Project");
        preferences->setDisplayName(tr("Project %1", "Settings, %1 is a language (C++ or QML)")
                                    .arg(factory->displayName()));
        preferences->setCurrentDelegate(it.value());
        d->languageCodeStyles.insert(languageId, preferences);
    }

    d->defaultCodeStyle = new SimpleCodeStylePreferences(this);
    d->defaultCodeStyle->setPool(TextEditorSettings::codeStylePool());
    d->defaultCodeStyle->setDisplayName(tr("Project", "Settings"));
    d->defaultCodeStyle->setId("Project");
    d->defaultCodeStyle->setCurrentDelegate(TextEditorSettings::codeStyle());

    // Unit tests may build projects without a session.
    if (SessionManager *session = SessionManager::instance()) {
        connect(session, &SessionManager::aboutToRemoveProject,
                this, &EditorConfiguration::slotAboutToRemoveProject);
    }
}

EditorConfiguration::~EditorConfiguration()
{
    qDeleteAll(d->languageCodeStyles);
}

bool EditorConfiguration::useGlobalSettings() const
{
    return d->useGlobal;
}

// Copies the present global values into the project and leaves useGlobal alone. Going through the
// setters sends the change signals, so widgets wired to this object take the values at once; the
// codec has no such signal and reaches an editor in configureEditor(). Of the code styles, only
// the default one's tab settings are copied.
void EditorConfiguration::cloneGlobalSettings()
{
    if (ICodeStylePreferences *global = TextEditorSettings::codeStyle())
        d->defaultCodeStyle->setTabSettings(global->tabSettings());
    setTypingSettings(TextEditorSettings::typingSettings());
    setStorageSettings(TextEditorSettings::storageSettings());
    setBehaviorSettings(TextEditorSettings::behaviorSettings());
    setExtraEncodingSettings(TextEditorSettings::extraEncodingSettings());
    setMarginSettings(TextEditorSettings::marginSettings());
    d->textCodec = Core::EditorManager::defaultTextCodec();
}

QTextCodec *EditorConfiguration::textCodec() const
{
    return d->textCodec;
}

const TypingSettings &EditorConfiguration::typingSettings() const
{
    return d->typingSettings;
}

const StorageSettings &EditorConfiguration::storageSettings() const
{
    return d->storageSettings;
}

const BehaviorSettings &EditorConfiguration::behaviorSettings() const
{
    return d->behaviorSettings;
}

const ExtraEncodingSettings &EditorConfiguration::extraEncodingSettings() const
{
    return d->extraEncodingSettings;
}

const MarginSettings &EditorConfiguration::marginSettings() const
{
    return d->marginSettings;
}

ICodeStylePreferences *EditorConfiguration::codeStyle() const
{
    return d->defaultCodeStyle;
}

// Languages the constructor made no style for share the default style, so the result is not null.
ICodeStylePreferences *EditorConfiguration::codeStyle(Core::Id languageId) const
{
    return d->languageCodeStyles.value(languageId, codeStyle());
}

// Writes the project's own values even while useGlobal is set, so they survive a save and can be
// switched back to.
QVariantMap EditorConfiguration::toMap() const
{
    QVariantMap map;
    map.insert(QLatin1String(kUseGlobalKey), d->useGlobal);
    map.insert(QLatin1String(kCodecKey), d->textCodec->name());

    map.insert(QLatin1String(kCodeStyleCountKey), d->languageCodeStyles.count());
    // The number is only a position in the map's order. The language is stored inside the entry,
    // so fromMap() finds the right style even if the set of languages has changed and the numbers
    // with it.
    int i = 0;
    for (auto it = d->languageCodeStyles.cbegin(); it != d->languageCodeStyles.cend(); ++it, ++i) {
        QVariantMap value;
        it.value()->toMap(QString(), &value);
        QVariantMap entry;
        entry.insert(QLatin1String("language"), it.key().toSetting());
        entry.insert(QLatin1String("value"), value);
        map.insert(QLatin1String(kCodeStylePrefix) + QString::number(i), entry);
    }

    const QString prefix = QLatin1String(kPrefix);
    d->defaultCodeStyle->tabSettings().toMap(prefix, &map);
    d->typingSettings.toMap(prefix, &map);
    d->storageSettings.toMap(prefix, &map);
    d->behaviorSettings.toMap(prefix, &map);
    d->extraEncodingSettings.toMap(prefix, &map);
    d->marginSettings.toMap(prefix, &map);
    return map;
}

// One past the last entry present below the count: a damaged count in a
// user file must not make a restore walk a billion empty entries.
static int codeStyleEntriesEnd(const QVariantMap &map, int count)
{
    const QString prefix = QLatin1String(kCodeStylePrefix);
    int end = 0;
    for (auto it = map.lowerBound(prefix); it != map.cend() && it.key().startsWith(prefix); ++it) {
        bool ok = false;
        const int index = it.key().midRef(prefix.size()).toInt(&ok);
        // Keys sort as text, with 10 before 2, so the highest index has to be sought rather than
        // taken from the last key. The Count key does not parse as a number and is passed over
        // through ok. With a count of 1000000000 and entries 0 and 1, end becomes 2.
        if (ok && index >= end && index < count)
            end = index + 1;
    }
    return end;
}

// Restored values are assigned directly, without this object's change signals; the closing
// setUseGlobalSettings() hands them to the open editors and therefore must come last. A map
// without a codec name keeps the present codec, while an unknown name brings in the default one.
void EditorConfiguration::fromMap(const QVariantMap &map)
{
    const QByteArray codecName
            = map.value(QLatin1String(kCodecKey), d->textCodec->name()).toByteArray();
    d->textCodec = QTextCodec::codecForName(codecName);
    if (!d->textCodec)
        d->textCodec = Core::EditorManager::defaultTextCodec();

    const int codeStyleCount = map.value(QLatin1String(kCodeStyleCountKey), 0).toInt();
    for (int i = 0, end = codeStyleEntriesEnd(map, codeStyleCount); i < end; ++i) {
        const QVariantMap entry
                = map.value(QLatin1String(kCodeStylePrefix) + QString::number(i)).toMap();
        // A gap in the numbering costs a warning and its own entry only; the entries after it are
        // still read.
        if (entry.isEmpty()) {
            qWarning() << "No data for code style settings list" << i << "found!";
            continue;
        }
        const Core::Id languageId = Core::Id::fromSetting(entry.value(QLatin1String("language")));
        if (ICodeStylePreferences *preferences = d->languageCodeStyles.value(languageId))
            preferences->fromMap(QString(), entry.value(QLatin1String("value")).toMap());
    }

    const QString prefix = QLatin1String(kPrefix);
    d->defaultCodeStyle->fromMap(prefix, map);
    d->typingSettings.fromMap(prefix, map);
    d->storageSettings.fromMap(prefix, map);
    d->behaviorSettings.fromMap(prefix, map);
    d->extraEncodingSettings.fromMap(prefix, map);
    d->marginSettings.fromMap(prefix, map);
    setUseGlobalSettings(map.value(QLatin1String(kUseGlobalKey), d->useGlobal).toBool());
}

// The code style is set whatever useGlobal says, since the style has its own link to the global
// one in its delegate. With useGlobal on, the codec and the other settings stay as the editor has
// them.
void EditorConfiguration::configureEditor(BaseTextEditor *editor)
{
    TextEditorWidget *widget = editor->editorWidget();
    if (widget)
        widget->setCodeStyle(codeStyle(widget->languageSettingsId()));
    if (!d->useGlobal) {
        editor->textDocument()->setCodec(d->textCodec);
        if (widget)
            switchSettings(widget);
    }
    // Projects configure their editors again on every change of their file
    // list; listing an editor twice would keep it past its destruction.
    if (d->editors.contains(editor))
        return;
    d->editors.append(editor);
    // Passing this as context keeps the lambda from being called once the configuration is gone.
    // When destroyed() is emitted the editor is no longer a whole BaseTextEditor, so its pointer
    // may be compared but not used.
    connect(editor, &QObject::destroyed, this, [this, editor] {
        d->editors.removeOne(editor);
    });
}

// Does its work even when the value is unchanged, as fromMap() relies on it to pass restored
// settings on. The default style gets the global one as delegate, or none when the project goes
// its own way.
void EditorConfiguration::setUseGlobalSettings(bool use)
{
    d->useGlobal = use;
    d->defaultCodeStyle->setCurrentDelegate(use ? TextEditorSettings::codeStyle() : nullptr);
    if (!Core::EditorManager::instance())
        return;
    const QList<Core::IEditor *> editors = Core::DocumentModel::editorsForOpenedDocuments();
    for (Core::IEditor *editor : editors) {
        auto textEditor = qobject_cast<BaseTextEditor *>(editor);
        if (!textEditor || !textEditor->editorWidget())
            continue;
        // The walk covers the editors of all open documents, so it has to pick out those whose
        // file belongs to the project that owns this configuration.
        Project *project = SessionManager::projectForFile(editor->document()->filePath());
        if (project && project->editorConfiguration() == this)
            switchSettings(textEditor->editorWidget());
    }
}

// Disconnects the widget from one source of settings and connects it to the
// other, so that it follows exactly one of them.
template <typename From, typename To>
static void rewire(const From *from, const To *to, TextEditorWidget *widget)
{
    if (from) {
        QObject::disconnect(from, &From::marginSettingsChanged,
                            widget, &TextEditorWidget::setMarginSettings);
        QObject::disconnect(from, &From::typingSettingsChanged,
                            widget, &TextEditorWidget::setTypingSettings);
        QObject::disconnect(from, &From::storageSettingsChanged,
                            widget, &TextEditorWidget::setStorageSettings);
        QObject::disconnect(from, &From::behaviorSettingsChanged,
                            widget, &TextEditorWidget::setBehaviorSettings);
        QObject::disconnect(from, &From::extraEncodingSettingsChanged,
                            widget, &TextEditorWidget::setExtraEncodingSettings);
    }
    // The switch is set again on every restore and panel opening; a second
    // connection would apply each change twice.
    if (to) {
        QObject::connect(to, &To::marginSettingsChanged,
                         widget, &TextEditorWidget::setMarginSettings, Qt::UniqueConnection);
        QObject::connect(to, &To::typingSettingsChanged,
                         widget, &TextEditorWidget::setTypingSettings, Qt::UniqueConnection);
        QObject::connect(to, &To::storageSettingsChanged,
                         widget, &TextEditorWidget::setStorageSettings, Qt::UniqueConnection);
        QObject::connect(to, &To::behaviorSettingsChanged,
                         widget, &TextEditorWidget::setBehaviorSettings, Qt::UniqueConnection);
        QObject::connect(to, &To::extraEncodingSettingsChanged,
                         widget, &TextEditorWidget::setExtraEncodingSettings,
                         Qt::UniqueConnection);
    }
}

// The values are pushed first because the connections only carry later changes. The code style and
// the codec are not touched here.
void EditorConfiguration::switchSettings(TextEditorWidget *widget) const
{
    if (d->useGlobal) {
        widget->setMarginSettings(TextEditorSettings::marginSettings());
        widget->setTypingSettings(TextEditorSettings::typingSettings());
        widget->setStorageSettings(TextEditorSettings::storageSettings());
        widget->setBehaviorSettings(TextEditorSettings::behaviorSettings());
        widget->setExtraEncodingSettings(TextEditorSettings::extraEncodingSettings());
        rewire(this, TextEditorSettings::instance(), widget);
        return;
    }
    widget->setMarginSettings(d->marginSettings);
    widget->setTypingSettings(d->typingSettings);
    widget->setStorageSettings(d->storageSettings);
    widget->setBehaviorSettings(d->behaviorSettings);
    widget->setExtraEncodingSettings(d->extraEncodingSettings);
    rewire(TextEditorSettings::instance(), this, widget);
}

// Unlike setMarginSettings(), this and the three setters after it emit on every call, equal value
// or not. Widgets that switchSettings() has put on the global settings are not connected to these
// signals, so for them the value is merely stored.
void EditorConfiguration::setTypingSettings(const TypingSettings &settings)
{
    d->typingSettings = settings;
    emit typingSettingsChanged(d->typingSettings);
}

void EditorConfiguration::setStorageSettings(const StorageSettings &settings)
{
    d->storageSettings = settings;
    emit storageSettingsChanged(d->storageSettings);
}

void EditorConfiguration::setBehaviorSettings(const BehaviorSettings &settings)
{
    d->behaviorSettings = settings;
    emit behaviorSettingsChanged(d->behaviorSettings);
}

void EditorConfiguration::setExtraEncodingSettings(const ExtraEncodingSettings &settings)
{
    d->extraEncodingSettings = settings;
    emit extraEncodingSettingsChanged(d->extraEncodingSettings);
}

void EditorConfiguration::setMarginSettings(const MarginSettings &settings)
{
    if (d->marginSettings == settings)
        return;
    d->marginSettings = settings;
    emit marginSettingsChanged(d->marginSettings);
}

void EditorConfiguration::setShowWrapColumn(bool onoff)
{
    if (d->marginSettings.showMargin == onoff)
        return;
    d->marginSettings.showMargin = onoff;
    emit marginSettingsChanged(d->marginSettings);
}

void EditorConfiguration::setWrapColumn(int column)
{
    if (d->marginSettings.marginColumn == column)
        return;
    d->marginSettings.marginColumn = column;
    emit marginSettingsChanged(d->marginSettings);
}

// Takes effect on an editor at its next configureEditor() call, and then only while useGlobal is
// off.
void EditorConfiguration::setTextCodec(QTextCodec *textCodec)
{
    d->textCodec = textCodec;
}

void EditorConfiguration::slotAboutToRemoveProject(Project *project)
{
    // The signal is sent for whichever project is going, so the configurations of the others have
    // to stay out.
    if (project->editorConfiguration() != this)
        return;
    // A copy, because the loop takes entries out of d->editors.
    const QList<BaseTextEditor *> editors = d->editors;
    for (BaseTextEditor *editor : editors) {
        // The project's language styles are deleted with this configuration, so the widget goes
        // back to the global style of its language while they still exist.
        if (TextEditorWidget *widget = editor->editorWidget())
            widget->setCodeStyle(TextEditorSettings::codeStyle(widget->languageSettingsId()));
        d->editors.removeOne(editor);
    }
}

// Asks the nearest source first: the document, then the project the file belongs to, then the
// global style, and last the defaults of TabSettings. fileName matters only when there is no
// document, and the project answers with its default style, whatever the file's language.
TabSettings actualTabSettings(const QString &fileName, const TextDocument *document)
{
    if (document)
        return document->tabSettings();
    if (Project *project = SessionManager::projectForFile(Utils::FileName::fromString(fileName)))
        return project->editorConfiguration()->codeStyle()->tabSettings();
    if (ICodeStylePreferences *global = TextEditorSettings::codeStyle())
        return global->tabSettings();
    return TabSettings();
}

} // namespace ProjectExplorer
