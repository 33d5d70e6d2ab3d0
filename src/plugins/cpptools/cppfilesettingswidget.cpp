#include "cppfilesettingswidget.h"

#include <core/documentmanager.h>
#include <core/editormanager/editormanager.h>
#include <texteditor/formutils.h>
#include <utils/filesaver.h>
#include <utils/mimetypes/mimedatabase.h>
#include <utils/pathchooser.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>
#include <QVBoxLayout>

using TextEditor::Internal::named;

namespace CppTools::Internal {

static QString formText(const char *text)
{
    return QCoreApplication::translate("CppTools::Internal::CppFileSettingsPage", text);
}

struct CppFileSettingsForm
{
    void setupUi(QWidget *widget);

    QComboBox *headerSuffixComboBox = nullptr;
    QLineEdit *headerSearchPathsEdit = nullptr;
    QLineEdit *headerPrefixesEdit = nullptr;
    QComboBox *sourceSuffixComboBox = nullptr;
    QLineEdit *sourceSearchPathsEdit = nullptr;
    QLineEdit *sourcePrefixesEdit = nullptr;
    QCheckBox *lowerCaseFileNamesCheckBox = nullptr;
    Utils::PathChooser *licenseTemplatePathChooser = nullptr;
};

static void addRow(QGroupBox *box, QFormLayout *layout, const char *labelName, const char *text,
                   QWidget *field)
{
    auto label = named(new QLabel(formText(text), box), labelName);
    label->setBuddy(field);
    layout->addRow(label, field);
}

void CppFileSettingsForm::setupUi(QWidget *widget)
{
    widget->setObjectName(QLatin1String("CppTools__Internal__CppFileSettingsPage"));
    widget->resize(547, 363);
    auto verticalLayout = named(new QVBoxLayout(widget), "verticalLayout");

    auto headersGroupBox = named(new QGroupBox(formText("Headers"), widget), "headersGroupBox");
    auto headersLayout = named(new QFormLayout(headersGroupBox), "headersLayout");
    headerSuffixComboBox = named(new QComboBox(headersGroupBox), "headerSuffixComboBox");
    addRow(headersGroupBox, headersLayout, "headerSuffixLabel", "&Suffix:", headerSuffixComboBox);
    headerSearchPathsEdit = named(new QLineEdit(headersGroupBox), "headerSearchPathsEdit");
    headerSearchPathsEdit->setToolTip(formText(
        "Comma-separated list of header paths.\n"
        "\n"
        "Paths can be absolute or relative to the directory of the current open document.\n"
        "\n"
        "These paths are used in addition to current directory on Switch Header/Source."));
    addRow(headersGroupBox, headersLayout, "headerSearchPathsLabel", "S&earch paths:",
           headerSearchPathsEdit);
    headerPrefixesEdit = named(new QLineEdit(headersGroupBox), "headerPrefixesEdit");
    headerPrefixesEdit->setToolTip(formText(
        "Comma-separated list of header prefixes.\n"
        "\n"
        "These prefixes are used in addition to current file name on Switch Header/Source."));
    addRow(headersGroupBox, headersLayout, "headerPrefixesLabel", "&Prefixes:",
           headerPrefixesEdit);
    verticalLayout->addWidget(headersGroupBox);

    auto sourcesGroupBox = named(new QGroupBox(formText("Sources"), widget), "sourcesGroupBox");
    auto sourcesLayout = named(new QFormLayout(sourcesGroupBox), "sourcesLayout");
    sourceSuffixComboBox = named(new QComboBox(sourcesGroupBox), "sourceSuffixComboBox");
    addRow(sourcesGroupBox, sourcesLayout, "sourceSuffixLabel", "S&uffix:", sourceSuffixComboBox);
    sourceSearchPathsEdit = named(new QLineEdit(sourcesGroupBox), "sourceSearchPathsEdit");
    sourceSearchPathsEdit->setToolTip(formText(
        "Comma-separated list of source paths.\n"
        "\n"
        "Paths can be absolute or relative to the directory of the current open document.\n"
        "\n"
        "These paths are used in addition to current directory on Switch Header/Source."));
    addRow(sourcesGroupBox, sourcesLayout, "sourceSearchPathsLabel", "Se&arch paths:",
           sourceSearchPathsEdit);
    sourcePrefixesEdit = named(new QLineEdit(sourcesGroupBox), "sourcePrefixesEdit");
    sourcePrefixesEdit->setToolTip(formText(
        "Comma-separated list of source prefixes.\n"
        "\n"
        "These prefixes are used in addition to current file name on Switch Header/Source."));
    addRow(sourcesGroupBox, sourcesLayout, "sourcePrefixesLabel", "P&refixes:",
           sourcePrefixesEdit);
    verticalLayout->addWidget(sourcesGroupBox);

    lowerCaseFileNamesCheckBox = named(new QCheckBox(formText("&Lower case file names"), widget),
                                       "lowerCaseFileNamesCheckBox");
    verticalLayout->addWidget(lowerCaseFileNamesCheckBox);

    auto licenseRow = named(new QHBoxLayout, "licenseTemplateLayout");
    auto licenseTemplateLabel = named(new QLabel(formText("License &template:"), widget),
                                      "licenseTemplateLabel");
    licenseTemplatePathChooser = named(new Utils::PathChooser(widget),
                                       "licenseTemplatePathChooser");
    licenseTemplateLabel->setBuddy(licenseTemplatePathChooser);
    licenseRow->addWidget(licenseTemplateLabel);
    licenseRow->addWidget(licenseTemplatePathChooser);
    verticalLayout->addLayout(licenseRow);

    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum,
                                            QSizePolicy::Expanding));
}

static void addSuffixes(QComboBox *comboBox, const char *mimeTypeName)
{
    const Utils::MimeType mimeType
            = Utils::MimeDatabase().mimeTypeForName(QLatin1String(mimeTypeName));
    if (mimeType.isValid())
        comboBox->addItems(mimeType.suffixes());
}

static void selectSuffix(QComboBox *comboBox, const QString &suffix)
{
    const int index = comboBox->findText(suffix, Qt::MatchExactly | Qt::MatchCaseSensitive);
    comboBox->setCurrentIndex(index >= 0 ? index : 0);
}

// Parts of length zero go; a part of blanks stays as an empty entry.
static QStringList splitPathList(const QString &text)
{
    QStringList result;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        result.append(part.trimmed());
    return result;
}

static QString joinPathList(const QStringList &list)
{
    return list.join(QLatin1Char(','));
}

CppFileSettingsWidget::CppFileSettingsWidget(QWidget *parent)
    : QWidget(parent)
    , m_form(new CppFileSettingsForm)
{
    m_form->setupUi(this);
    addSuffixes(m_form->sourceSuffixComboBox, "text/x-c++src");
    addSuffixes(m_form->headerSuffixComboBox, "text/x-c++hdr");

    Utils::PathChooser *chooser = m_form->licenseTemplatePathChooser;
    chooser->setExpectedKind(Utils::PathChooser::File);
    chooser->setHistoryCompleter(QLatin1String("Cpp.LicenseTemplate.History"));
    chooser->addButton(tr("Edit..."), this, [this] { editLicenseTemplate(); });
}

CppFileSettingsWidget::~CppFileSettingsWidget()
{
    delete m_form;
}

void CppFileSettingsWidget::setSettings(const CppFileSettings &settings)
{
    m_form->lowerCaseFileNamesCheckBox->setChecked(settings.lowerCaseFiles);
    m_form->headerPrefixesEdit->setText(joinPathList(settings.headerPrefixes));
    m_form->sourcePrefixesEdit->setText(joinPathList(settings.sourcePrefixes));
    selectSuffix(m_form->headerSuffixComboBox, settings.headerSuffix);
    selectSuffix(m_form->sourceSuffixComboBox, settings.sourceSuffix);
    m_form->headerSearchPathsEdit->setText(joinPathList(settings.headerSearchPaths));
    m_form->sourceSearchPathsEdit->setText(joinPathList(settings.sourceSearchPaths));
    setLicenseTemplatePath(settings.licenseTemplatePath);
}

CppFileSettings CppFileSettingsWidget::settings() const
{
    CppFileSettings result;
    result.lowerCaseFiles = m_form->lowerCaseFileNamesCheckBox->isChecked();
    result.headerPrefixes = splitPathList(m_form->headerPrefixesEdit->text());
    result.sourcePrefixes = splitPathList(m_form->sourcePrefixesEdit->text());
    result.headerSearchPaths = splitPathList(m_form->headerSearchPathsEdit->text());
    result.sourceSearchPaths = splitPathList(m_form->sourceSearchPathsEdit->text());
    result.headerSuffix = m_form->headerSuffixComboBox->currentText();
    result.sourceSuffix = m_form->sourceSuffixComboBox->currentText();
    result.licenseTemplatePath = licenseTemplatePath();
    return result;
}

QString CppFileSettingsWidget::licenseTemplatePath() const
{
    return m_form->licenseTemplatePathChooser->fileName().toString();
}

void CppFileSettingsWidget::setLicenseTemplatePath(const QString &path)
{
    m_form->licenseTemplatePathChooser->setPath(path);
}

static QString defaultLicenseTemplate()
{
    return CppFileSettingsWidget::tr(
        "/**************************************************************************\n"
        "** Vortane license header template\n"
        "**   Special keywords: %USER% %DATE% %YEAR%\n"
        "**   Environment variables: %$VARIABLE%\n"
        "**   To protect a percent sign, use '%%'.\n"
        "**************************************************************************/\n");
}

void CppFileSettingsWidget::editLicenseTemplate()
{
    QString path = licenseTemplatePath();
    if (path.isEmpty()) {
        path = Core::DocumentManager::getSaveFileName(
                    tr("Choose Location for New License Template File"), QString());
        if (path.isEmpty())
            return;
        Utils::FileSaver saver(path, QIODevice::Text);
        saver.write(defaultLicenseTemplate().toUtf8());
        if (!saver.finalize(this))
            return;
        setLicenseTemplatePath(path);
    }
    // The editor manager takes its default editor when no C++ editor exists.
    Core::EditorManager::openEditor(path, "CppEditor.C++Editor");
}

} // namespace CppTools::Internal
