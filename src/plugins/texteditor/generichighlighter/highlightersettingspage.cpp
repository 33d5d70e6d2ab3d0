/*
 * Builds the options page of the generic highlighter, copies values between its form and the
 * stored settings, and opens the dialog for downloading definitions. widget() creates the form and
 * fills it from the settings, apply() writes changed values back and asks Manager to register the
 * definition files when that is due, and finish() destroys the form. The settings outlast the
 * form, so code that answers a Manager signal first checks hasLiveForm(). A changed folder or an
 * accepted download only sets a flag, which apply() acts on.
 */
#include "highlightersettingspage.h"

#include "highlightersettings.h"
#include "managedefinitionsdialog.h"
#include "manager.h"

#include <texteditor/formutils.h>

#include <core/icore.h>
#include <utils/pathchooser.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace TextEditor {
namespace Internal {

// Translations are looked up by context and source text together, so a string moved between this
// helper and formText() would no longer find its translation.
static QString pageText(const char *text)
{
    return QCoreApplication::translate("TextEditor::HighlighterSettingsPage", text);
}

// The texts of the form have a context of their own, with Internal in its name.
static QString formText(const char *text)
{
    return QCoreApplication::translate("TextEditor::Internal::HighlighterSettingsPage", text);
}

// Plain pointers into the widget tree that setupUi() builds. The widgets belong to their Qt
// parents, so deleting this struct destroys none of them, and the pointers dangle once the page
// widget is gone.
struct HighlighterSettingsPageForm
{
    void setupUi(QWidget *widget);

    Utils::PathChooser *definitionFilesPath = nullptr;
    QCheckBox *useFallbackLocation = nullptr;
    Utils::PathChooser *fallbackDefinitionFilesPath = nullptr;
    QLineEdit *ignoreEdit = nullptr;
};

// Builds the tree from top to bottom: the info text, the group with both folders, the group with
// the ignored patterns. Widgets that the page needs later are stored in the fields; the rest are
// left to their parents.
void HighlighterSettingsPageForm::setupUi(QWidget *widget)
{
    widget->setObjectName(QLatin1String("TextEditor__Internal__HighlighterSettingsPage"));
    widget->resize(521, 332);
    widget->setWindowTitle(formText("Form"));
    auto verticalLayout = named(new QVBoxLayout(widget), "verticalLayout");

    auto infoLabel = named(new QLabel(widget), "definitionsInfolabel");
    infoLabel->setTextFormat(Qt::RichText);
    infoLabel->setText(formText("<html><head/><body><p>Highlight definitions are provided by the "
                                "<a href=\"https://www.kate-editor.org\">Kate Text Editor</a>."
                                "</p></body></html>"));
    infoLabel->setWordWrap(true);
    // Without this a click on the link would only emit linkActivated(), which nothing here
    // handles.
    infoLabel->setOpenExternalLinks(true);
    verticalLayout->addWidget(infoLabel);
    verticalLayout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Fixed));

    auto filesGroupBox = named(new QGroupBox(formText("Syntax Highlight Definition Files"),
                                             widget), "definitionFilesGroupBox");
    auto filesLayout = named(new QVBoxLayout(filesGroupBox), "verticalLayout_2");
    // A layout made without a parent gets one from addLayout() below; the widgets in it name the
    // group box as their parent directly.
    auto locationLayout = named(new QHBoxLayout, "horizontalLayout");
    locationLayout->addWidget(named(new QLabel(formText("Location:"), filesGroupBox),
                                    "locationLabel"));
    definitionFilesPath = named(new Utils::PathChooser(filesGroupBox), "definitionFilesPath");
    locationLayout->addWidget(definitionFilesPath);
    filesLayout->addLayout(locationLayout);
    auto fallbackLayout = named(new QVBoxLayout, "verticalLayout_3");
    // No gap, so that the check box sits right above the chooser it switches on and off.
    fallbackLayout->setSpacing(0);
    useFallbackLocation = named(new QCheckBox(formText("Use fallback location"), filesGroupBox),
                                "useFallbackLocation");
    fallbackLayout->addWidget(useFallbackLocation);
    fallbackDefinitionFilesPath = named(new Utils::PathChooser(filesGroupBox),
                                        "fallbackDefinitionFilesPath");
    fallbackLayout->addWidget(fallbackDefinitionFilesPath);
    filesLayout->addLayout(fallbackLayout);
    verticalLayout->addWidget(filesGroupBox);

    auto behaviorGroupBox = named(new QGroupBox(formText("Behavior"), widget), "behaviorGroupBox");
    auto behaviorLayout = named(new QHBoxLayout(behaviorGroupBox), "horizontalLayout_2");
    behaviorLayout->addWidget(named(new QLabel(formText("Ignored file patterns:"),
                                               behaviorGroupBox), "ignoreLabel"));
    ignoreEdit = named(new QLineEdit(behaviorGroupBox), "ignoreEdit");
    behaviorLayout->addWidget(ignoreEdit);
    verticalLayout->addWidget(behaviorGroupBox);

    // Takes up the spare height, so that the groups stay at the top when the page grows.
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum,
                                            QSizePolicy::Expanding));
}

// What the page keeps between showings. The settings and the strings live as long as the page,
// while the widget and the form are replaced when it is shown anew.
class HighlighterSettingsPagePrivate
{
public:
    explicit HighlighterSettingsPagePrivate(Core::Id id)
        : m_id(id)
        , m_displayName(pageText("Generic Highlighter"))
        , m_settingsPrefix(QLatin1String("Text"))
    {}
    // Frees the form struct only; no widget is destroyed through it.
    ~HighlighterSettingsPagePrivate() { delete m_page; }

    void ensureInitialized();

    bool m_initialized = false;
    const Core::Id m_id;
    const QString m_displayName;
    const QString m_settingsPrefix;
    HighlighterSettings m_settings;
    // Becomes null by itself when the widget is destroyed elsewhere; widget() and hasLiveForm()
    // depend on that.
    QPointer<QWidget> m_widget;
    // Can outlive the widget, so a non-null value alone does not prove that the widgets it points
    // to still exist.
    HighlighterSettingsPageForm *m_page = nullptr;
};

void HighlighterSettingsPagePrivate::ensureInitialized()
{
    if (m_initialized)
        return;
    // Set before reading, so that a missing settings store is not tried again; the defaults of
    // HighlighterSettings then stay in force.
    m_initialized = true;
    if (QSettings *settings = Core::ICore::settings())
        m_settings.fromSettings(m_settingsPrefix, settings);
}

// The "Download Definitions..." button; button 0 browses.
static QAbstractButton *downloadButton(const HighlighterSettingsPageForm *page)
{
    return page->definitionFilesPath->buttonAtIndex(1);
}

} // namespace Internal

using namespace Internal;

// The private object is built first, because the id and the display name are read back from it.
HighlighterSettingsPage::HighlighterSettingsPage(Core::Id id, QObject *parent)
    : TextEditorOptionsPage(parent)
    , d(new HighlighterSettingsPagePrivate(id))
{
    setId(d->m_id);
    setDisplayName(d->m_displayName);
}

HighlighterSettingsPage::~HighlighterSettingsPage()
{
    delete d;
}

// Returns the same widget until finish() or its owner destroys it, then builds a new one. The
// order of the steps matters: the buttons are added before settingsToUi(), which reaches the
// download button by its index, and the signals are connected after it, so that filling the form
// does not run the handlers.
QWidget *HighlighterSettingsPage::widget()
{
    if (d->m_widget)
        return d->m_widget;

    d->ensureInitialized();
    d->m_widget = new QWidget;
    // Left over when the owner destroyed the last widget without a call of finish(); null the
    // first time.
    delete d->m_page;
    d->m_page = new HighlighterSettingsPageForm;
    HighlighterSettingsPageForm *page = d->m_page;
    page->setupUi(d->m_widget);

    page->definitionFilesPath->setExpectedKind(Utils::PathChooser::ExistingDirectory);
    page->definitionFilesPath->setHistoryCompleter(QLatin1String("TextEditor.Highlighter.History"));
    // This has to stay the first button added here, since downloadButton() looks for it at index
    // 1.
    page->definitionFilesPath->addButton(pageText("Download Definitions..."), this,
                                         [this] { requestDefinitionsList(); });
    page->fallbackDefinitionFilesPath->setExpectedKind(Utils::PathChooser::ExistingDirectory);
    page->fallbackDefinitionFilesPath->setHistoryCompleter(
        QLatin1String("TextEditor.Highlighter.History"));
    page->fallbackDefinitionFilesPath->addButton(pageText("Autodetect"), this,
                                                 [this] { autodetectFallbackLocation(); });

    settingsToUi();

    // The clicked signal comes from the user and not from setChecked(), which is why
    // settingsToUi() sets the enabled state itself.
    connect(page->useFallbackLocation, &QCheckBox::clicked,
            this, &HighlighterSettingsPage::setFallbackLocationState);
    connect(page->definitionFilesPath, &Utils::PathChooser::validChanged,
            this, &HighlighterSettingsPage::setDownloadDefinitionsState);
    // Covers both ways the widget can end, finish() and destruction by its owner, so that a late
    // reply does not reach a form that is gone.
    connect(d->m_widget.data(), &QObject::destroyed,
            this, &HighlighterSettingsPage::ignoreDownloadReply);
    return d->m_widget;
}

void HighlighterSettingsPage::apply()
{
    if (!hasLiveForm())
        return;

    d->ensureInitialized();
    // Nothing is written to the store when the form still shows the current values.
    if (settingsChanged())
        settingsFromUi();

    // Tested outside the branch above, because a download can make a registration due while no
    // field changed. The flag is cleared afterwards, so a second apply() without new changes does
    // not register again.
    if (m_requestHighlightFileRegistration) {
        Manager::instance()->registerHighlightingFiles();
        m_requestHighlightFileRegistration = false;
    }
}

// The delete does nothing when the widget is already gone, and it leaves the QPointer null, so
// that the next widget() builds a fresh form.
void HighlighterSettingsPage::finish()
{
    delete d->m_widget;
    if (!d->m_page)
        return;
    delete d->m_page;
    d->m_page = nullptr;
}

// The reference is to the one settings object, which apply() changes in place, so a caller that
// keeps it sees later values.
const HighlighterSettings &HighlighterSettingsPage::highlighterSettings() const
{
    d->ensureInitialized();
    return d->m_settings;
}

bool HighlighterSettingsPage::hasLiveForm() const
{
    // The form's widgets die with a page widget that its owner destroyed.
    return d->m_page && d->m_widget;
}

// Takes the values of the form into the settings and the store. The folders must be compared
// before the setters run, as these overwrite the old values. For example, a new pattern text alone
// is saved but leaves the flag as it was, while ticking the fallback box sets it.
void HighlighterSettingsPage::settingsFromUi()
{
    const HighlighterSettingsPageForm *page = d->m_page;
    HighlighterSettings &settings = d->m_settings;
    const QString definitionsPath = page->definitionFilesPath->fileName().toString();
    const QString fallbackPath = page->fallbackDefinitionFilesPath->fileName().toString();
    const bool useFallback = page->useFallbackLocation->isChecked();
    // Other patterns only change what is reported, not what is registered.
    if (!m_requestHighlightFileRegistration
        && (settings.definitionFilesPath() != definitionsPath
            || settings.fallbackDefinitionFilesPath() != fallbackPath
            || settings.useFallbackLocation() != useFallback)) {
        m_requestHighlightFileRegistration = true;
    }

    settings.setDefinitionFilesPath(definitionsPath);
    settings.setFallbackDefinitionFilesPath(fallbackPath);
    settings.setUseFallbackLocation(useFallback);
    settings.setIgnoredFilesPatterns(page->ignoreEdit->text());
    // Without a store the new values still hold, but in memory only.
    if (QSettings *store = Core::ICore::settings())
        settings.toSettings(d->m_settingsPrefix, store);
}

void HighlighterSettingsPage::settingsToUi()
{
    HighlighterSettingsPageForm *page = d->m_page;
    const HighlighterSettings &settings = d->m_settings;
    page->definitionFilesPath->setPath(settings.definitionFilesPath());
    page->fallbackDefinitionFilesPath->setPath(settings.fallbackDefinitionFilesPath());
    page->useFallbackLocation->setChecked(settings.useFallbackLocation());
    page->ignoreEdit->setText(settings.ignoredFilesPatterns());

    // Neither handler is connected yet when widget() calls this, so both enabled states are set by
    // hand.
    setFallbackLocationState(page->useFallbackLocation->isChecked());
    enableDownloadButtonWhenValid();
}

// The patterns are compared in their joined form. A field reading a,,b counts as changed, because
// the list drops the empty part and joins to a,b; that costs an extra save but no registration.
bool HighlighterSettingsPage::settingsChanged() const
{
    const HighlighterSettingsPageForm *page = d->m_page;
    const HighlighterSettings &settings = d->m_settings;
    return settings.definitionFilesPath() != page->definitionFilesPath->fileName().toString()
           || settings.fallbackDefinitionFilesPath()
                  != page->fallbackDefinitionFilesPath->fileName().toString()
           || settings.useFallbackLocation() != page->useFallbackLocation->isChecked()
           || settings.ignoredFilesPatterns() != page->ignoreEdit->text();
}

// The answer arrives through one of two signals, at manageDefinitions() or showError(). The button
// is off until then, and both slots turn it on again if the path is valid.
void HighlighterSettingsPage::requestDefinitionsList()
{
    setDownloadDefinitionsState(false);
    Manager *manager = Manager::instance();
    // The connections last until the widget is destroyed, so a second request finds them still
    // there; UniqueConnection keeps one reply from opening two dialogs.
    connect(manager, &Manager::definitionsMetaDataReady,
            this, &HighlighterSettingsPage::manageDefinitions, Qt::UniqueConnection);
    connect(manager, &Manager::errorDownloadingDefinitionsMetaData,
            this, &HighlighterSettingsPage::showError, Qt::UniqueConnection);
    manager->requestAvailableDefinitions();
}

void HighlighterSettingsPage::manageDefinitions(const QList<DefinitionMetaDataPtr> &metaData)
{
    if (!hasLiveForm())
        return;
    // The dialog appends file names straight to this folder, hence the slash at the end.
    ManageDefinitionsDialog dialog(metaData,
                                   d->m_page->definitionFilesPath->path() + QLatin1Char('/'),
                                   downloadButton(d->m_page)->window());
    // An accepted dialog means new files for the folder, so a registration becomes due even though
    // the path is the same.
    if (dialog.exec() && !m_requestHighlightFileRegistration)
        m_requestHighlightFileRegistration = true;
    // The settings dialog may have gone while the download dialog was open.
    if (hasLiveForm())
        enableDownloadButtonWhenValid();
}

// The failing counterpart of manageDefinitions(): once the message is closed, the button comes
// back for another try.
void HighlighterSettingsPage::showError()
{
    if (!hasLiveForm())
        return;
    QMessageBox::critical(downloadButton(d->m_page)->window(),
                          pageText("Error connecting to server."),
                          pageText("Not possible to retrieve data."), QMessageBox::Ok);
    if (hasLiveForm())
        enableDownloadButtonWhenValid();
}

// Removes the connections but does not cancel the request. requestDefinitionsList() makes them
// again for the next form.
void HighlighterSettingsPage::ignoreDownloadReply()
{
    Manager *manager = Manager::instance();
    disconnect(manager, &Manager::definitionsMetaDataReady,
               this, &HighlighterSettingsPage::manageDefinitions);
    disconnect(manager, &Manager::errorDownloadingDefinitionsMetaData,
               this, &HighlighterSettingsPage::showError);
}

void HighlighterSettingsPage::setFallbackLocationState(bool checked)
{
    d->m_page->fallbackDefinitionFilesPath->setEnabled(checked);
}

// Takes a bool so that validChanged can drive it directly; it needs a form whose download button
// was already added.
void HighlighterSettingsPage::setDownloadDefinitionsState(bool valid)
{
    downloadButton(d->m_page)->setEnabled(valid);
}

void HighlighterSettingsPage::enableDownloadButtonWhenValid()
{
    setDownloadDefinitionsState(d->m_page->definitionFilesPath->isValid());
}

// Fills the field only; the settings follow when apply() runs. An empty result leaves the field as
// it was and shows a notice.
void HighlighterSettingsPage::autodetectFallbackLocation()
{
    const QString location = detectFallbackDefinitionsLocation();
    if (!location.isEmpty()) {
        d->m_page->fallbackDefinitionFilesPath->setPath(location);
        return;
    }
    QMessageBox::information(nullptr, pageText("Autodetect Definitions"),
                             pageText("No pre-installed definitions could be found."),
                             QMessageBox::Ok);
}

} // namespace TextEditor
