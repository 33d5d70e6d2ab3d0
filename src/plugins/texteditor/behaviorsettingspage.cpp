/*
 * Keeps the typing, storage, behaviour and encoding settings together with a global code style,
 * and lets the user edit them on an options page. The constructor loads the saved values, and
 * widget() builds the controls on demand and fills them from those values. Edits touch only the
 * controls and a page copy of the code style until apply() collects them and stores, writes and
 * signals the differences. finish() discards the controls, so the next widget() starts again from
 * the stored values.
 */
#include "behaviorsettingspage.h"

#include "behaviorsettings.h"
#include "behaviorsettingswidget.h"
#include "codestylepool.h"
#include "extraencodingsettings.h"
#include "simplecodestylepreferences.h"
#include "storagesettings.h"
#include "typingsettings.h"

#include <core/editormanager/editormanager.h>
#include <core/icore.h>

#include <QCoreApplication>
#include <QGridLayout>
#include <QPointer>
#include <QSettings>
#include <QSpacerItem>
#include <QTextCodec>

namespace TextEditor {
namespace Internal {

// Holds bare pointers into the widget tree. The controls belong to the widget given to setupUi, so
// deleting the form does not delete them, and the form is of no use once that widget is gone.
struct BehaviorSettingsPageForm
{
    void setupUi(QWidget *widget)
    {
        widget->setObjectName(QLatin1String("TextEditor__Internal__BehaviorSettingsPage"));
        widget->resize(432, 50);
        widget->setWindowTitle(QCoreApplication::translate(
            "TextEditor::Internal::BehaviorSettingsPage", "Form"));
        auto gridLayout = new QGridLayout(widget);
        gridLayout->setObjectName(QLatin1String("gridLayout"));
        behaviorWidget = new BehaviorSettingsWidget(widget);
        behaviorWidget->setObjectName(QLatin1String("behaviorWidget"));
        gridLayout->addWidget(behaviorWidget, 0, 0);
        // Takes up the spare height in row 1, which keeps the settings at the top of the page.
        gridLayout->addItem(new QSpacerItem(20, 13, QSizePolicy::Minimum,
                                            QSizePolicy::Expanding), 1, 0);
    }

    BehaviorSettingsWidget *behaviorWidget = nullptr;
};

// The settings values and the global style last as long as the page; widget, form and
// pageCodeStyle belong to one showing of the dialog and are made anew by widget().
class BehaviorSettingsPagePrivate
{
public:
    explicit BehaviorSettingsPagePrivate(const BehaviorPageParameters &parameters)
        : parameters(parameters)
    {
    }

    const BehaviorPageParameters parameters;
    // Becomes null by itself when the widget is deleted elsewhere; widget() and apply() depend on
    // that.
    QPointer<QWidget> widget;
    BehaviorSettingsPageForm *form = nullptr;
    CodeStylePool *codeStylePool = nullptr;
    SimpleCodeStylePreferences *globalCodeStyle = nullptr;
    // Made with the widget as its parent and deleted along with it, so finish() only resets this
    // pointer.
    SimpleCodeStylePreferences *pageCodeStyle = nullptr;
    TypingSettings typingSettings;
    StorageSettings storageSettings;
    BehaviorSettings behaviorSettings;
    ExtraEncodingSettings extraEncodingSettings;
};

} // namespace Internal

using namespace Internal;

BehaviorSettingsPage::BehaviorSettingsPage(const BehaviorPageParameters &parameters,
                                           QObject *parent)
    : TextEditorOptionsPage(parent)
    , d(new BehaviorSettingsPagePrivate(parameters))
{
    d->globalCodeStyle = new SimpleCodeStylePreferences(this);
    d->globalCodeStyle->setDisplayName(tr("Global", "Settings"));
    d->globalCodeStyle->setId("Global");
    d->codeStylePool = new CodeStylePool(nullptr, this);
    d->codeStylePool->addCodeStyle(d->globalCodeStyle);

    // With no settings object the values keep the defaults of their types.
    if (QSettings *s = Core::ICore::settings()) {
        d->globalCodeStyle->fromSettings(parameters.settingsPrefix, s);
        d->typingSettings.fromSettings(parameters.settingsPrefix, s);
        d->storageSettings.fromSettings(parameters.settingsPrefix, s);
        d->behaviorSettings.fromSettings(parameters.settingsPrefix, s);
        d->extraEncodingSettings.fromSettings(parameters.settingsPrefix, s);
    }

    setId(parameters.id);
    setDisplayName(parameters.displayName);
}

BehaviorSettingsPage::~BehaviorSettingsPage()
{
    // The code style and the pool were created with the page as parent and are not deleted here.
    delete d->form;
    delete d;
}

QWidget *BehaviorSettingsPage::widget()
{
    // Repeated calls return the same widget, so edits not yet applied are kept.
    if (d->widget)
        return d->widget;

    d->widget = new QWidget;
    // A form left here belongs to a widget that was deleted without finish(), and its pointers
    // lead to controls that no longer exist.
    delete d->form;
    d->form = new BehaviorSettingsPageForm;
    d->form->setupUi(d->widget);

    // The tab controls edit this copy, not the global style. It starts with the same pool, tab
    // settings and delegate, so apply() sees a difference only after an edit.
    d->pageCodeStyle = new SimpleCodeStylePreferences(d->widget);
    d->pageCodeStyle->setPool(d->globalCodeStyle->pool());
    d->pageCodeStyle->setTabSettings(d->globalCodeStyle->tabSettings());
    d->pageCodeStyle->setCurrentDelegate(d->globalCodeStyle->currentDelegate());

    BehaviorSettingsWidget *behaviorWidget = d->form->behaviorWidget;
    behaviorWidget->setCodeStyle(d->pageCodeStyle);
    TabSettingsWidget *tabSettingsWidget = behaviorWidget->tabSettingsWidget();
    tabSettingsWidget->setCodingStyleWarningVisible(true);
    connect(tabSettingsWidget, &TabSettingsWidget::codingStyleLinkClicked,
            this, &BehaviorSettingsPage::openCodingStylePreferences);

    behaviorWidget->loadTypingSettings(d->typingSettings);
    behaviorWidget->loadStorageSettings(d->storageSettings);
    behaviorWidget->loadBehaviorSettings(d->behaviorSettings);
    behaviorWidget->loadExtraEncodingSettings(d->extraEncodingSettings);
    // The default encoding is not one of the page's own values, so it is asked from the editor
    // manager whenever the controls are built.
    behaviorWidget->selectCodec(Core::EditorManager::defaultTextCodec());
    return d->widget;
}

// Stores, writes and announces one settings value when it changed.
template <typename Value, typename Signal>
static void storeIfChanged(BehaviorSettingsPage *page, Value *current, const Value &collected,
                           const QString &prefix, QSettings *s, Signal signal)
{
    if (collected == *current)
        return;
    *current = collected;
    if (s)
        current->toSettings(prefix, s);
    // Sent after the page's value was replaced and written, so a slot that asks the page already
    // gets the new one.
    emit (page->*signal)(collected);
}

void BehaviorSettingsPage::apply()
{
    // The dialog may have deleted the widget, and with it the form's controls.
    if (!d->form || !d->widget)
        return;

    BehaviorSettingsWidget *behaviorWidget = d->form->behaviorWidget;
    // The objects start with default values and the collect calls overwrite the fields that have a
    // control. A field added without one would be saved as its default.
    TypingSettings newTypingSettings;
    StorageSettings newStorageSettings;
    BehaviorSettings newBehaviorSettings;
    ExtraEncodingSettings newExtraEncodingSettings;
    behaviorWidget->collectTypingSettings(&newTypingSettings);
    behaviorWidget->collectStorageSettings(&newStorageSettings);
    behaviorWidget->collectBehaviorSettings(&newBehaviorSettings);
    behaviorWidget->collectExtraEncodingSettings(&newExtraEncodingSettings);

    QSettings *s = Core::ICore::settings();
    const QString &prefix = d->parameters.settingsPrefix;

    // Tab settings and delegate are compared separately. If both changed, the style is written
    // twice, the second time with both changes in it.
    if (d->globalCodeStyle->tabSettings() != d->pageCodeStyle->tabSettings()) {
        d->globalCodeStyle->setTabSettings(d->pageCodeStyle->tabSettings());
        if (s)
            d->globalCodeStyle->toSettings(prefix, s);
    }
    if (d->globalCodeStyle->currentDelegate() != d->pageCodeStyle->currentDelegate()) {
        d->globalCodeStyle->setCurrentDelegate(d->pageCodeStyle->currentDelegate());
        if (s)
            d->globalCodeStyle->toSettings(prefix, s);
    }

    storeIfChanged(this, &d->typingSettings, newTypingSettings, prefix, s,
                   &BehaviorSettingsPage::typingSettingsChanged);
    storeIfChanged(this, &d->storageSettings, newStorageSettings, prefix, s,
                   &BehaviorSettingsPage::storageSettingsChanged);
    storeIfChanged(this, &d->behaviorSettings, newBehaviorSettings, prefix, s,
                   &BehaviorSettingsPage::behaviorSettingsChanged);
    storeIfChanged(this, &d->extraEncodingSettings, newExtraEncodingSettings, prefix, s,
                   &BehaviorSettingsPage::extraEncodingSettingsChanged);

    // The encoding has no settings value and no signal here: the codec's name is written on each
    // apply, without a comparison, unless no codec is selected.
    if (s) {
        if (QTextCodec *codec = behaviorWidget->selectedCodec())
            s->setValue(QLatin1String("General/DefaultFileEncoding"), codec->name());
    }
}

void BehaviorSettingsPage::finish()
{
    // Deleting the widget also clears the QPointer, which makes the next widget() call build
    // everything again.
    delete d->widget;
    d->pageCodeStyle = nullptr;
    delete d->form;
    d->form = nullptr;
}

ICodeStylePreferences *BehaviorSettingsPage::codeStyle() const
{
    return d->globalCodeStyle;
}

CodeStylePool *BehaviorSettingsPage::codeStylePool() const
{
    return d->codeStylePool;
}

const TypingSettings &BehaviorSettingsPage::typingSettings() const
{
    return d->typingSettings;
}

const StorageSettings &BehaviorSettingsPage::storageSettings() const
{
    return d->storageSettings;
}

const BehaviorSettings &BehaviorSettingsPage::behaviorSettings() const
{
    return d->behaviorSettings;
}

const ExtraEncodingSettings &BehaviorSettingsPage::extraEncodingSettings() const
{
    return d->extraEncodingSettings;
}

void BehaviorSettingsPage::openCodingStylePreferences(TabSettingsWidget::CodingStyleLink link)
{
    if (link == TabSettingsWidget::CppLink)
        Core::ICore::showOptionsDialog("A.Cpp.Code Style");
}

} // namespace TextEditor
