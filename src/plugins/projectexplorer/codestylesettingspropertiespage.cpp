/*
 * Builds a project's code style form: a language box above a stack of editors, one for each
 * registered code style factory. The box and the stack are filled in the same loop and linked by
 * index alone, so choosing a language shows the editor at the same position.
 */
#include "codestylesettingspropertiespage.h"

#include "editorconfiguration.h"
#include "project.h"

#include <texteditor/codestyleeditor.h>
#include <texteditor/icodestylepreferencesfactory.h>
#include <texteditor/texteditorsettings.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QStackedWidget>

namespace ProjectExplorer {
namespace Internal {

CodeStyleSettingsWidget::CodeStyleSettingsWidget(Project *project)
    : m_project(project)
{
    if (objectName().isEmpty())
        setObjectName(QLatin1String("ProjectExplorer__Internal__CodeStyleSettingsPropertiesPage"));
    resize(293, 180);
    // Qt looks up a translation by context and source text. The context given here differs from
    // the class name, so it has to stay as it is for existing translations to be found.
    setWindowTitle(QCoreApplication::translate(
                       "ProjectExplorer::Internal::CodeStyleSettingsPropertiesPage", "Form"));
    auto layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto languageLabel = new QLabel(QCoreApplication::translate(
                                        "ProjectExplorer::Internal::CodeStyleSettingsPropertiesPage",
                                        "Language:"), this);
    languageLabel->setObjectName(QLatin1String("languageLabel"));
    layout->addWidget(languageLabel, 0, 0);
    m_languageComboBox = new QComboBox(this);
    m_languageComboBox->setObjectName(QLatin1String("languageComboBox"));
    layout->addWidget(m_languageComboBox, 0, 1);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    m_stackedWidget = new QStackedWidget(this);
    m_stackedWidget->setObjectName(QLatin1String("stackedWidget"));
    layout->addWidget(m_stackedWidget, 1, 0, 1, 3);

    const EditorConfiguration *config = m_project->editorConfiguration();
    const QMap<Core::Id, TextEditor::ICodeStylePreferencesFactory *> factories
            = TextEditor::TextEditorSettings::codeStyleFactories();
    // The map is walked in the order of its keys, which sets the order of the languages. Each pass
    // must add exactly one editor and one box entry; skipping only one of them would shift all
    // later pairs.
    for (TextEditor::ICodeStylePreferencesFactory *factory : factories) {
        TextEditor::ICodeStylePreferences *codeStyle = config->codeStyle(factory->languageId());
        auto editor = new TextEditor::CodeStyleEditor(factory, codeStyle, m_stackedWidget);
        editor->clearMargins();
        m_stackedWidget->addWidget(editor);
        m_languageComboBox->addItem(factory->displayName());
    }

    // Connected after filling, when both sides already stand at their first entry.
    connect(m_languageComboBox, QOverload<int>::of(&QComboBox::currentIndexChanged),
            m_stackedWidget, &QStackedWidget::setCurrentIndex);
}

} // namespace Internal
} // namespace ProjectExplorer
