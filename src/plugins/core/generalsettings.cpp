/*
 * Implements the options page for interface color, theme, language and suppressed warnings.
 * widget() builds the page on demand and fills it, apply() carries the choices over, and finish()
 * destroys page and form. The form only points into the page, so methods that can be called
 * without a page check m_form first. Color and language changes wait for apply(), while resetting
 * the warnings takes effect at once.
 */
#include "generalsettings.h"

#include "icore.h"
#include "infobar.h"
#include "themesettingswidget.h"

#include <utils/checkablemessagebox.h>
#include <utils/qtcolorbutton.h>
#include <utils/stylehelper.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace Core::Internal {

static const char overrideLanguageKey[] = "General/OverrideLanguage";
// Carries no alpha part; a QColor made from a QRgb ignores alpha and is opaque.
static const QRgb defaultBaseColor = 0x666666;

// Gathers the controls that are needed after setup. They belong to the page, so deleting the form
// leaves them alone, and the pointers are stale once the page is gone.
class GeneralSettingsForm
{
public:
    Utils::QtColorButton *colorButton = nullptr;
    QPushButton *resetColorButton = nullptr;
    ThemeSettingsWidget *themeChooser = nullptr;
    QComboBox *languageBox = nullptr;
    QPushButton *resetWarningsButton = nullptr;

    void setupUi(QWidget *page);
};

void GeneralSettingsForm::setupUi(QWidget *page)
{
    // The form is not a QObject and has no tr() of its own. The context has to stay the class name
    // of GeneralSettings, as translations are looked up by it.
    const auto tr = [](const char *text) {
        return QCoreApplication::translate("Core::Internal::GeneralSettings", text);
    };
    page->setObjectName(QLatin1String("Core__Internal__GeneralSettings"));
    page->resize(527, 469);
    auto pageLayout = new QVBoxLayout(page);
    auto interfaceBox = new QGroupBox(tr("User Interface"), page);
    auto grid = new QGridLayout(interfaceBox);

    auto colorRow = new QHBoxLayout;
    colorButton = new Utils::QtColorButton(interfaceBox);
    colorButton->setObjectName(QLatin1String("colorButton"));
    // Set by name, so a misspelling would go unnoticed and merely create a dynamic property.
    colorButton->setProperty("alphaAllowed", false);
    colorButton->setMinimumWidth(64);
    colorRow->addWidget(colorButton);
    resetColorButton = new QPushButton(tr("Reset"), interfaceBox);
    resetColorButton->setObjectName(QLatin1String("resetColorButton"));
    resetColorButton->setToolTip(tr("Reset to default."));
    colorRow->addWidget(resetColorButton);
    colorRow->addItem(new QSpacerItem(285, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addWidget(new QLabel(tr("Color:"), interfaceBox), 0, 0);
    grid->addLayout(colorRow, 0, 1);

    themeChooser = new ThemeSettingsWidget(interfaceBox);
    grid->addWidget(new QLabel(tr("Theme:"), interfaceBox), 1, 0);
    grid->addWidget(themeChooser, 1, 1);

    auto languageRow = new QHBoxLayout;
    languageBox = new QComboBox(interfaceBox);
    languageBox->setObjectName(QLatin1String("languageBox"));
    // The width follows the minimum contents length and not the entries, so long language names
    // filled in later do not widen the page.
    languageBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    languageBox->setMinimumContentsLength(20);
    languageRow->addWidget(languageBox);
    languageRow->addItem(new QSpacerItem(285, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    grid->addWidget(new QLabel(tr("Language:"), interfaceBox), 2, 0);
    grid->addLayout(languageRow, 2, 1);

    resetWarningsButton = new QPushButton(tr("Reset Warnings"), interfaceBox);
    resetWarningsButton->setObjectName(QLatin1String("resetWarningsButton"));
    resetWarningsButton->setToolTip(
        tr("Re-enable warnings that were suppressed by selecting \"Do Not Show Again\" "
           "(for example, missing highlighter)."));
    grid->addWidget(resetWarningsButton, 3, 0);

    pageLayout->addWidget(interfaceBox);
    // Takes up spare height, which keeps the group box at the top.
    pageLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

GeneralSettings::GeneralSettings(QObject *parent)
    : IOptionsPage(parent)
{
    setId("A.Interface");
    setDisplayName(tr("Interface"));
    setCategory("A.Core");
    setDisplayCategory(QCoreApplication::translate("Core", "Environment"));
    setCategoryIcon(QLatin1String(":/core/images/category_core.png"));
}

GeneralSettings::~GeneralSettings()
{
    finish();
}

// Looks at the same two stores that resetWarnings clears, so the button is enabled only when there
// is something to reset. Without settings just the info bars count.
static bool anyWarningSuppressed()
{
    QSettings *settings = ICore::settings();
    return InfoBar::anyGloballySuppressed()
           || (settings && Utils::CheckableMessageBox::anyQuestionSuppressed(settings));
}

QWidget *GeneralSettings::widget()
{
    if (!m_widget) {
        // A form left from an earlier page points to controls that are gone, so it is replaced
        // together with the page.
        delete m_form;
        m_form = new GeneralSettingsForm;
        m_widget = new QWidget;
        m_form->setupUi(m_widget);
        // Works on m_form->languageBox, so it has to come after setupUi.
        fillLanguageBox();
        m_form->colorButton->setColor(Utils::StyleHelper::requestedBaseColor());
        m_form->resetWarningsButton->setEnabled(anyWarningSuppressed());
        connect(m_form->resetColorButton, &QAbstractButton::clicked,
                this, &GeneralSettings::resetInterfaceColor);
        connect(m_form->resetWarningsButton, &QAbstractButton::clicked,
                this, &GeneralSettings::resetWarnings);
    }
    return m_widget;
}

void GeneralSettings::apply()
{
    if (!m_form || !m_widget)
        return;
    // The system language entry carries an empty string, which setLanguage takes as the wish for
    // no override.
    setLanguage(m_form->languageBox->currentData().toString());
    // The restart message runs its own event loop, in which the page may have been finished.
    if (!m_form || !m_widget)
        return;
    Utils::StyleHelper::setBaseColor(m_form->colorButton->color());
    m_form->themeChooser->apply();
}

void GeneralSettings::finish()
{
    delete m_widget;
    delete m_form;
    // From here on apply() and the reset methods leave the destroyed controls alone, until
    // widget() makes a new form.
    m_form = nullptr;
}

// Read when the language box is filled, so it has to be set before widget() builds the page. An
// empty string brings back the default directory.
void GeneralSettings::setTranslationsDirectory(const QString &directory)
{
    m_translationsDirectory = directory;
}

QString GeneralSettings::translationsDirectory() const
{
    if (!m_translationsDirectory.isEmpty())
        return m_translationsDirectory;
    return ICore::resourcePath() + QLatin1String("/translations");
}

// Changes only the button; the style gets the color in apply().
void GeneralSettings::resetInterfaceColor()
{
    if (m_form)
        m_form->colorButton->setColor(QColor(defaultBaseColor));
}

// Needs no apply() and also works while no page is open.
void GeneralSettings::resetWarnings()
{
    InfoBar::clearGloballySuppressed();
    if (QSettings *settings = ICore::settings())
        Utils::CheckableMessageBox::resetSuppressedQuestions(settings);
    if (m_form)
        m_form->resetWarningsButton->setEnabled(false);
}

// Index 0 is the system language because fillLanguageBox adds it first. The setting itself changes
// only in apply().
void GeneralSettings::resetLanguage()
{
    if (m_form)
        m_form->languageBox->setCurrentIndex(0);
}

// An empty result means that no override is stored or that there are no settings.
static QString storedLanguage()
{
    const QSettings *settings = ICore::settings();
    return settings ? settings->value(QLatin1String(overrideLanguageKey)).toString() : QString();
}

// A locale is offered only when Qt's own texts exist for it as well.
static bool hasQtTranslation(const QString &locale, const QString &translationsDir)
{
    static const QString qtTranslationsDir = QLibraryInfo::location(QLibraryInfo::TranslationsPath);
    const QString qtFile = QLatin1String("/qt_") + locale + QLatin1String(".qm");
    // The name has to match exactly: "pt_BR" needs qt_pt_BR.qm, and qt_pt.qm would not do.
    return QFile::exists(qtTranslationsDir + qtFile) || QFile::exists(translationsDir + qtFile);
}

// Needs m_form. The first entry becomes current when it is added to the empty box, so the system
// language stays selected if the stored locale gets no entry.
void GeneralSettings::fillLanguageBox()
{
    QComboBox *box = m_form->languageBox;
    const QString currentLocale = storedLanguage();
    box->addItem(tr("<System Language>"), QString());
    box->addItem(QLatin1String("English"), QLatin1String("C"));
    if (currentLocale == QLatin1String("C"))
        box->setCurrentIndex(box->count() - 1);

    const QString translationsDir = translationsDirectory();
    const QStringList files = QDir(translationsDir)
                                  .entryList({QLatin1String("vortane*.qm")}, QDir::NoFilter,
                                             QDir::Name | QDir::IgnoreCase);
    for (const QString &fileName : files) {
        // Takes the part between the first underscore and the last dot. In "vortane_pt_BR.qm"
        // these are at 7 and 13, so start is 8 and the 5 characters "pt_BR" remain. A name without
        // an underscore gives start 0 and yields "vortane", which is dropped below unless a
        // qt_vortane.qm exists.
        const int start = fileName.indexOf(QLatin1Char('_')) + 1;
        const QString locale = fileName.mid(start, fileName.lastIndexOf(QLatin1Char('.')) - start);
        if (!hasQtTranslation(locale, translationsDir))
            continue;
        const QLocale tmpLocale(locale);
        // For "de" this reads "German (Germany)".
        const QString languageItem = QLocale::languageToString(tmpLocale.language())
                                     + QLatin1String(" (")
                                     + QLocale::countryToString(tmpLocale.country())
                                     + QLatin1Char(')');
        box->addItem(languageItem, locale);
        if (locale == currentLocale)
            box->setCurrentIndex(box->count() - 1);
    }
}

void GeneralSettings::setLanguage(const QString &locale)
{
    QSettings *settings = ICore::settings();
    if (!settings)
        return;
    // A missing key reads as an empty string. With nothing stored, keeping the system language
    // shows no message, while choosing "C" does.
    if (settings->value(QLatin1String(overrideLanguageKey)).toString() != locale) {
        QMessageBox::information(ICore::mainWindow(), tr("Restart required"),
                                 tr("The language change will take effect after a restart "
                                    "of Vortane."));
    }
    // The system language is stored as the absence of the key, not as an empty value.
    if (locale.isEmpty())
        settings->remove(QLatin1String(overrideLanguageKey));
    else
        settings->setValue(QLatin1String(overrideLanguageKey), locale);
}

} // namespace Core::Internal
