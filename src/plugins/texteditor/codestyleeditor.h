#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QVBoxLayout;
QT_END_NAMESPACE

namespace TextEditor {

class ICodeStylePreferences;
class ICodeStylePreferencesFactory;
class SnippetEditorWidget;

// A code style selector above an editable preview of sample code, indented
// with the settings in force. Edits of the preview are never stored.
class CodeStyleEditor : public QWidget
{
    Q_OBJECT

public:
    CodeStyleEditor(ICodeStylePreferencesFactory *factory, ICodeStylePreferences *codeStyle,
                    QWidget *parent = nullptr);

    void clearMargins();

private slots:
    void updatePreview();

private:
    ICodeStylePreferencesFactory *m_factory;
    ICodeStylePreferences *m_codeStyle;
    QVBoxLayout *m_layout;
    SnippetEditorWidget *m_preview;
};

} // namespace TextEditor
