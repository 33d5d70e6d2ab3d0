/*
 * Builds the code model form by hand and moves values between it and the shared settings object.
 * setSettings fills the controls; applyToSettings copies differing values back and saves once if
 * anything differed. The settings object must be set before applying, since the apply methods read
 * it without a null test. Whether a Clang code model is available decides if its group can be
 * edited and is stored at all.
 */
#include "cppcodemodelsettingswidget.h"

#include "cppmodelmanager.h"

#include <core/icore.h>
#include <texteditor/formutils.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

using TextEditor::Internal::named;

namespace CppTools::Internal {

static QString formText(const char *text)
{
    // Translations are looked up under this context, so each text must be listed under the same
    // context in the translation files.
    return QCoreApplication::translate("CppTools::Internal::CppCodeModelSettingsPage", text);
}

// Holds plain pointers to the controls the widget reads or writes later; the controls themselves
// belong to their Qt parents.
struct CppCodeModelSettingsForm
{
    void setupUi(QWidget *widget);

    QLabel *activateClangCodeModelPluginHint = nullptr;
    QGroupBox *clangSettingsGroupBox = nullptr;
    QPlainTextEdit *clangOptionsToAppendTextEdit = nullptr;
    QPushButton *clangOptionsResetButton = nullptr;
    QCheckBox *ignorePCHCheckBox = nullptr;
};

void CppCodeModelSettingsForm::setupUi(QWidget *widget)
{
    widget->setObjectName(QLatin1String("CppTools__Internal__CppCodeModelSettingsPage"));
    widget->resize(629, 374);
    widget->setWindowTitle(formText("Form"));
    auto verticalLayout2 = named(new QVBoxLayout(widget), "verticalLayout_2");

    activateClangCodeModelPluginHint = named(
        new QLabel(formText("<i>Activate the Clang Code Model plugin to enable the options "
                            "here.</i>"), widget),
        "activateClangCodeModelPluginHint");
    verticalLayout2->addWidget(activateClangCodeModelPluginHint);

    clangSettingsGroupBox = named(new QGroupBox(formText("Use Clang Code Model"), widget),
                                  "clangSettingsGroupBox");
    // An unchecked group box disables its children, so the options and the reset button can be
    // used only while the box is checked.
    clangSettingsGroupBox->setCheckable(true);
    auto verticalLayout3 = named(new QVBoxLayout(clangSettingsGroupBox), "verticalLayout_3");
    verticalLayout3->addWidget(named(
        new QLabel(formText("Append additional command line options to Clang, one per line. "
                            "<i>Use this with care.</i>"), clangSettingsGroupBox),
        "clangOptionsGeneralHintLabel"));
    clangOptionsToAppendTextEdit = named(new QPlainTextEdit(clangSettingsGroupBox),
                                         "clangOptionsToAppendTextEdit");
    verticalLayout3->addWidget(clangOptionsToAppendTextEdit);
    // Created without a parent; addLayout below hands it to verticalLayout3.
    auto horizontalLayout = named(new QHBoxLayout, "horizontalLayout");
    clangOptionsResetButton = named(new QPushButton(formText("Reset Options"),
                                                    clangSettingsGroupBox),
                                    "clangOptionsResetButton");
    horizontalLayout->addWidget(clangOptionsResetButton);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding,
                                              QSizePolicy::Minimum));
    verticalLayout3->addLayout(horizontalLayout);
    verticalLayout2->addWidget(clangSettingsGroupBox);

    auto anotherGroupBox = named(new QGroupBox(formText("Pre-compiled Headers"), widget),
                                 "anotherGroupBox");
    auto verticalLayout = named(new QVBoxLayout(anotherGroupBox), "verticalLayout");
    ignorePCHCheckBox = named(new QCheckBox(formText("Ignore pre-compiled headers"),
                                            anotherGroupBox), "ignorePCHCheckBox");
    ignorePCHCheckBox->setToolTip(
        formText("<html><head/><body><p>When pre-compiled headers are not ignored, the parsing "
                 "for code completion and semantic highlighting will process the pre-compiled "
                 "header before processing any file.</p></body></html>"));
    verticalLayout->addWidget(ignorePCHCheckBox);
    verticalLayout2->addWidget(anotherGroupBox);

    // Takes the spare height, which keeps the groups at the top.
    verticalLayout2->addItem(new QSpacerItem(20, 151, QSizePolicy::Minimum,
                                             QSizePolicy::Expanding));
}

CppCodeModelSettingsWidget::CppCodeModelSettingsWidget(QWidget *parent)
    : QWidget(parent)
    , m_ui(new CppCodeModelSettingsForm)
{
    m_ui->setupUi(this);
    // Resetting only replaces the text, with one default option per line; the settings keep their
    // old list until applyToSettings runs.
    connect(m_ui->clangOptionsResetButton, &QPushButton::clicked, this, [this] {
        m_ui->clangOptionsToAppendTextEdit->setPlainText(
            CppCodeModelSettings::defaultExtraClangOptions().join(QLatin1Char('\n')));
    });
}

CppCodeModelSettingsWidget::~CppCodeModelSettingsWidget()
{
    // Frees only the struct; the QWidget destructor deletes the controls as children of this
    // widget.
    delete m_ui;
}

void CppCodeModelSettingsWidget::setSettings(const QSharedPointer<CppCodeModelSettings> &settings)
{
    m_settings = settings;
    setupClangCodeModelWidgets();
    m_ui->ignorePCHCheckBox->setChecked(m_settings->pchUsage() == CppCodeModelSettings::PchUseNone);
}

void CppCodeModelSettingsWidget::applyToSettings()
{
    bool changed = applyClangCodeModelWidgetsToSettings();
    // The |= always evaluates its right side: with || the checkbox would not be applied whenever
    // the Clang part had already changed.
    changed |= applyPchCheckBoxToSettings();
    if (changed)
        m_settings->toSettings(Core::ICore::settings());
}

void CppCodeModelSettingsWidget::setupClangCodeModelWidgets()
{
    const bool available = CppModelManager::instance()->isClangCodeModelAvailable();
    // Without a Clang code model the box shows unchecked even if the stored choice is on; the
    // stored options still appear in the disabled editor.
    const bool active = available && m_settings->useClangCodeModel();
    m_ui->activateClangCodeModelPluginHint->setVisible(!available);
    m_ui->clangSettingsGroupBox->setEnabled(available);
    m_ui->clangSettingsGroupBox->setChecked(active);
    m_ui->clangOptionsToAppendTextEdit->setPlainText(
        m_settings->extraClangOptions().join(QLatin1Char('\n')));
}

bool CppCodeModelSettingsWidget::applyClangCodeModelWidgetsToSettings()
{
    // Without a Clang back end the group only shows what is stored; applying
    // its unchecked box would switch the user's choice off for good.
    if (!m_ui->clangSettingsGroupBox->isEnabled())
        return false;

    bool changed = false;
    const bool active = m_ui->clangSettingsGroupBox->isChecked();
    if (m_settings->useClangCodeModel() != active) {
        m_settings->setUseClangCodeModel(active);
        changed = true;
    }
    // Lines are options as typed: only empty ones are dropped.
    const QStringList options = m_ui->clangOptionsToAppendTextEdit->toPlainText()
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The lists are compared in order, so swapping two lines counts as a change. A text of
    // "-Wall", an empty line and "-Wextra" gives two options.
    if (m_settings->extraClangOptions() != options) {
        m_settings->setExtraClangOptions(options);
        changed = true;
    }
    return changed;
}

bool CppCodeModelSettingsWidget::applyPchCheckBoxToSettings()
{
    const bool ignore = m_ui->ignorePCHCheckBox->isChecked();
    // Only the two states of the box are compared: with a stored value of 0 and the box unchecked
    // nothing is written, and the 0 stays.
    if (ignore == (m_settings->pchUsage() == CppCodeModelSettings::PchUseNone))
        return false;
    m_settings->setPchUsage(ignore ? CppCodeModelSettings::PchUseNone
                                   : CppCodeModelSettings::PchUseBuildSystem);
    return true;
}

} // namespace CppTools::Internal
