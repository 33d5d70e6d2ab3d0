#pragma once

#include <core/id.h>

#include <QObject>
#include <QVariantMap>

#include <memory>

QT_BEGIN_NAMESPACE
class QTextCodec;
QT_END_NAMESPACE

namespace TextEditor {
class BaseTextEditor;
class BehaviorSettings;
class ExtraEncodingSettings;
class ICodeStylePreferences;
class MarginSettings;
class StorageSettings;
class TabSettings;
class TextDocument;
class TextEditorWidget;
class TypingSettings;
} // namespace TextEditor

namespace ProjectExplorer {

class Project;

namespace Internal { class EditorConfigurationPrivate; }

// The editor settings of one project's files: the global ones, or the
// project's own copies with a codec and code styles of its own.
class EditorConfiguration : public QObject
{
    Q_OBJECT

public:
    EditorConfiguration();
    ~EditorConfiguration() override;

    bool useGlobalSettings() const;
    void setUseGlobalSettings(bool use);
    void cloneGlobalSettings();

    QTextCodec *textCodec() const;

    const TextEditor::TypingSettings &typingSettings() const;
    const TextEditor::StorageSettings &storageSettings() const;
    const TextEditor::BehaviorSettings &behaviorSettings() const;
    const TextEditor::ExtraEncodingSettings &extraEncodingSettings() const;
    const TextEditor::MarginSettings &marginSettings() const;

    TextEditor::ICodeStylePreferences *codeStyle() const;
    // The language-neutral style for a language without one.
    TextEditor::ICodeStylePreferences *codeStyle(Core::Id languageId) const;

    void configureEditor(TextEditor::BaseTextEditor *editor);

    QVariantMap toMap() const;
    void fromMap(const QVariantMap &map);

public slots:
    void setTypingSettings(const TextEditor::TypingSettings &settings);
    void setStorageSettings(const TextEditor::StorageSettings &settings);
    void setBehaviorSettings(const TextEditor::BehaviorSettings &settings);
    void setExtraEncodingSettings(const TextEditor::ExtraEncodingSettings &settings);
    void setMarginSettings(const TextEditor::MarginSettings &settings);
    void setShowWrapColumn(bool onoff);
    void setWrapColumn(int column);
    void setTextCodec(QTextCodec *textCodec);

signals:
    void typingSettingsChanged(const TextEditor::TypingSettings &);
    void storageSettingsChanged(const TextEditor::StorageSettings &);
    void behaviorSettingsChanged(const TextEditor::BehaviorSettings &);
    void extraEncodingSettingsChanged(const TextEditor::ExtraEncodingSettings &);
    void marginSettingsChanged(const TextEditor::MarginSettings &);

private slots:
    void slotAboutToRemoveProject(ProjectExplorer::Project *project);

private:
    // Hands the widget the values of the source in force and makes it follow
    // that source alone.
    void switchSettings(TextEditor::TextEditorWidget *widget) const;

    std::unique_ptr<Internal::EditorConfigurationPrivate> d;
};

// The tab settings in force for a file, also one that is not open.
TextEditor::TabSettings actualTabSettings(const QString &fileName,
                                          const TextEditor::TextDocument *document);

} // namespace ProjectExplorer
