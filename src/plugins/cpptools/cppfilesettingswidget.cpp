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

// One group box, "Headers" or "Sources": suffix, search paths, prefixes.
struct FileKindTexts
{
    const char *kind;  // "header" or "source", the start of every object name
    const char *title;
    const char *suffixLabel;
    const char *searchPathsLabel;
    const char *searchPathsToolTip;
    const char *prefixesLabel;
    const char *prefixesToolTip;
};

static QByteArray objectName(const FileKindTexts &texts, const char *rest)
{
    return QByteArray(texts.kind) + rest;
}

static void addRow(QGroupBox *box, QFormLayout *layout, const QByteArray &labelName,
                   const char *text, QWidget *field)
{
    auto label = named(new QLabel(formText(text), box), labelName.constData());
    label->setBuddy(field);
    layout->addRow(label, field);
}

static QGroupBox *fileKindGroup(QWidget *widget, const FileKindTexts &texts,
                                QComboBox **suffixComboBox, QLineEdit **searchPathsEdit,
                                QLineEdit **prefixesEdit)
{
    auto box = named(new QGroupBox(formText(texts.title), widget),
                     objectName(texts, "sGroupBox").constData());
    auto layout = named(new QFormLayout(box), objectName(texts, "sLayout").constData());
    *suffixComboBox = named(new QComboBox(box), objectName(texts, "SuffixComboBox").constData());
    addRow(box, layout, objectName(texts, "SuffixLabel"), texts.suffixLabel, *suffixComboBox);
    *searchPathsEdit = named(new QLineEdit(box),
                             objectName(texts, "SearchPathsEdit").constData());
    (*searchPathsEdit)->setToolTip(formText(texts.searchPathsToolTip));
    addRow(box, layout, objectName(texts, "SearchPathsLabel"), texts.searchPathsLabel,
           *searchPathsEdit);
    *prefixesEdit = named(new QLineEdit(box), objectName(texts, "PrefixesEdit").constData());
    (*prefixesEdit)->setToolTip(formText(texts.prefixesToolTip));
    addRow(box, layout, objectName(texts, "PrefixesLabel"), texts.prefixesLabel, *prefixesEdit);
    return box;
}

static const FileKindTexts headerTexts = {
    "header", QT_TRANSLATE_NOOP("CppTools::Internal::CppFileSettingsPage", "Headers"),
    QT_TRANSLATE_NOOP("CppTools::Internal::CppFileSettingsPage", "&Suffix:"),
    QT_TRANSLATE_NOOP("CppTools::Internal::CppFileSettingsPage", "S&earch paths:"),
    QT_TRANSLATE_NOOP("CppTools::Internal::CppFileSettingsPage",
                      "Comma-separated list of header paths.\n"
                      "\n"
                      "Paths can be absolute or relative to the directory of the current open "
                      "document.\n"
                      "\n"
                      "These paths are used in addition to current directory on Switch "
                      "Header/Source."),
    QT_TRANSLATE_NOOP("CppTools::Internal::CppFileSettingsPage", "&Prefixes:"),
    QT_TRANSLATE_NOOP("CppTools::Internal::CppFileSettingsPage",
                      "Comma-separated list of header prefixes.\n"
                      "\n"
                      "These prefixes are used in addition to current file name on Switch "
                      "Header/Source.")};

static const FileKindTexts sourceTexts = {
    "source", QT_TRANSLATE_NOOP("CppTools::Internal::CppFileSettingsPage", "Sources"),
    QT_TRANSLATE_NOOP("CppTools::Internal::CppFileSettingsPage", "S&uffix:"),
    QT_TRANSLATE_NOOP("CppTools::Internal::CppFileSettingsPage", "Se&arch paths:"),
    QT_TRANSLATE_NOOP("CppTools::Internal::CppFileSettingsPage",
                      "Comma-separated list of source paths.\n"
                      "\n"
                      "Paths can be absolute or relative to the directory of the current open "
                      "document.\n"
                      "\n"
                      "These paths are used in addition to current directory on Switch "
                      "Header/Source."),
    QT_TRANSLATE_NOOP("CppTools::Internal::CppFileSettingsPage", "P&refixes:"),
    QT_TRANSLATE_NOOP("CppTools::Internal::CppFileSettingsPage",
                      "Comma-separated list of source prefixes.\n"
                      "\n"
                      "These prefixes are used in addition to current file name on Switch "
                      "Header/Source.")};

void CppFileSettingsForm::setupUi(QWidget *widget)
{
    widget->setObjectName(QLatin1String("CppTools__Internal__CppFileSettingsPage"));
    widget->resize(547, 363);
    auto verticalLayout = named(new QVBoxLayout(widget), "verticalLayout");
    verticalLayout->addWidget(fileKindGroup(widget, headerTexts, &headerSuffixComboBox,
                                            &headerSearchPathsEdit, &headerPrefixesEdit));
    verticalLayout->addWidget(fileKindGroup(widget, sourceTexts, &sourceSuffixComboBox,
                                            &sourceSearchPathsEdit, &sourcePrefixesEdit));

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
